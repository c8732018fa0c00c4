/*
 * Builds a fresh model in the global g_model and gives index-checked access to its tables.
 * setModelDefaults zeroes the model and loads the curves. It then applies the default template:
 * one input and one mix per stick, flight-mode global variables for modes 1 onward, and the owner
 * registration ID. Finally it names the model and starts the wizard. The address helpers return a
 * zeroed static scratch record for any index outside their table.
 */
#include "model_init.h"

#include <cstring>

#include "curves.h"
#include "strhelpers.h"

ModelData g_model;

static constexpr uint8_t MODEL_DIRTY = 2;  // storage's model flag

void storageDirty(uint8_t msk);

static void modelDirty() { storageDirty(MODEL_DIRTY); }

void clearInputs() { memset(g_model.expoData, 0, sizeof(g_model.expoData)); }

void clearMixes() { memset(g_model.mixData, 0, sizeof(g_model.mixData)); }

void setDefaultInputs()
{
  for (int i = 0; i < NUM_STICKS; i++) {
    // The call is given and returns 1-based positions; the -1 makes the result a 0-based stick
    // index added to MIXSRC_Rud.
    uint8_t stick = channelOrder(i + 1) - 1;
    ExpoData &expo = expoAddress(i);
    expo.srcRaw = MIXSRC_Rud + stick;
    expo.chn = i;
    expo.weight = 100;
    expo.mode = 3;
    expo.curve.type = CURVE_REF_EXPO;
    expo.curve.value = 0;
    expo.swtch = SWSRC_NONE;
    expo.flightModes = 0;
    // The stick's raw name without its glyph: "Rud", "Ele", "Thr", "Ail".
    char name[LEN_VSRCRAW + 1];
    getStringAtIndex(name, STR_VSRCRAW, 1 + stick);
    memset(g_model.inputNames[i], 0, LEN_INPUT_NAME);
    // Skips the first byte and copies three; the memset above leaves the rest of the name
    // zero-filled.
    memcpy(g_model.inputNames[i], name + 1, 3);
  }
  modelDirty();
}

void setDefaultMixes()
{
  for (int i = 0; i < NUM_STICKS; i++) {
    MixData &mix = mixAddress(i);
    mix.destCh = i;
    mix.srcRaw = MIXSRC_FIRST_INPUT + i;
    mix.weight = 100;
  }
  modelDirty();
}

void setDefaultGVars()
{
  // Flight mode 0 keeps the zeros from setModelDefaults' memset; only modes 1 onward are set to
  // GVAR_MAX + 1.
  for (int fm = 1; fm < MAX_FLIGHT_MODES; fm++)
    for (int gv = 0; gv < MAX_GVARS; gv++) g_model.flightModeData[fm].gvars[gv] = GVAR_MAX + 1;
}

void setDefaultModelRegistrationID()
{
  memcpy(g_model.modelRegistrationID, g_eeGeneral.ownerRegistrationID, sizeof(g_model.modelRegistrationID));
}

void applyDefaultTemplate()
{
  setDefaultInputs();
  setDefaultMixes();
  setDefaultGVars();
  setDefaultModelRegistrationID();
}

void setModelDefaults(uint8_t id)
{
  memset(&g_model, 0, sizeof(g_model));
  loadCurves();
  applyDefaultTemplate();
  char *p = strAppend(g_model.header.name, "MODEL");
  // Two-digit number from id + 1 wrapped at 100: id 4 gives 5, id 99 gives 0.
  strAppendUnsigned(p, (id + 1) % 100, 2);
  startModelWizard();
}

template <class T, size_t N>
static T &tableEntry(T (&table)[N], int idx)
{
  if (idx >= 0 && idx < int(N)) return table[idx];
  // One scratch record per T, shared by every out-of-range call and zeroed again on each, so
  // values written through it are lost on the next bad index.
  static T scratch;
  memset(&scratch, 0, sizeof(scratch));
  return scratch;
}

MixData &mixAddress(int idx) { return tableEntry(g_model.mixData, idx); }
ExpoData &expoAddress(int idx) { return tableEntry(g_model.expoData, idx); }
LimitData &limitAddress(int idx) { return tableEntry(g_model.limitData, idx); }
FlightModeData &flightModeAddress(int idx) { return tableEntry(g_model.flightModeData, idx); }
LogicalSwitchData &lswAddress(int idx) { return tableEntry(g_model.logicalSw, idx); }
