#pragma once
// Model defaults and address helpers into g_model.

#include "datastructs.h"

void setModelDefaults(uint8_t id);
void applyDefaultTemplate();
void setDefaultInputs();
void setDefaultMixes();
void setDefaultGVars();
void setDefaultModelRegistrationID();
void clearInputs();
void clearMixes();

// Address helpers. An index past the table gives a zeroed scratch record, so a damaged
// index neither reads nor writes outside g_model.
MixData &mixAddress(int idx);
ExpoData &expoAddress(int idx);
LimitData &limitAddress(int idx);
FlightModeData &flightModeAddress(int idx);
LogicalSwitchData &lswAddress(int idx);
// First point byte of curve idx, from the end table that loadCurves builds (curves.h);
// an index outside the table gives a zeroed scratch buffer.
int8_t *curveAddress(int idx);
// Number of stored point bytes of a curve header (points clamped to the valid 2..17).
int curvePointBytes(const CurveHeader &crv);
uint8_t curvePointCount(const CurveHeader &crv);


// Supplied by storage and by the script engine; the defaults here do nothing, so the model
// code links and runs without them.
void storageDirty(uint8_t msk);
void startModelWizard();  // runs /SCRIPTS/WIZARD/wizard.lua when the card holds it
