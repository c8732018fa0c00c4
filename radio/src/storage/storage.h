#pragma once
// When the radio settings and the current model are read from and written to the EEPROM file
// system: start-up load with repair, the delayed background save, model switching, the table of
// model headers, slot operations and receiver number checks.

#include <atomic>
#include <cstdint>

#include "board.h"
#include "datastructs.h"
#include "storage/eeprom_common.h"

#define WRITE_DELAY_10MS 100  // a record is saved one second after its last edit
#define MODEL_MIN_LOAD_SIZE 256  // a shorter stored model is replaced by the default one
#define NO_EMPTY_MODEL 255

// Atomic: the mixer task marks records while the menus task clears the bits it saves.
extern std::atomic<uint8_t> storageDirtyMsk;
extern std::atomic<tmr10ms_t> storageDirtyTime10ms;
extern ModelHeader modelHeaders[MAX_MODELS];

// Any thread may mark a record dirty; the menus task saves it later.
void storageDirty(uint8_t msk);
// Saves the dirty records: at once (finishing any write under way) or started in the background.
void storageCheck(bool immediately);
// Copies run-time values that are kept in the model back into it.
void storageFlushCurrentModel();

bool storageReadRadioSettings(bool allowFixes);
void storageReadCurrentModel();
void storageReadAll();
void storageClearRadioSettings();
void storageEraseAll(bool warn);
void postRadioSettingsLoad();

bool eeLoadGeneral(bool allowFixes);
uint16_t eeLoadGeneralSettingsData();
// `index` is the current model's slot: an empty slot gets the default model stored there.
void eeLoadModel(uint8_t index);
uint16_t eeLoadModelData(uint8_t index);
void eeLoadModelHeader(uint8_t id, ModelHeader *header);
void eeLoadModelHeaders();
void eeLoadModelName(uint8_t id, char *name);
bool eeModelExists(uint8_t id);
bool eeCopyModel(uint8_t dst, uint8_t src);
void eeSwapModels(uint8_t id1, uint8_t id2);
void eeDeleteModel(uint8_t idx);
uint8_t eeFindEmptyModel(uint8_t id, bool down);

void selectModel(uint8_t sub);
void preModelLoad();
void postModelLoad(bool alarms);

void checkModelIdUnique(uint8_t index, uint8_t module);
uint8_t findNextUnusedModelId(uint8_t index, uint8_t module);
uint8_t getMaxRxNum(uint8_t idx);

// Backups on the SD card; error texts are null on success.
const char *eeRestoreModel(uint8_t i_fileDst, const char *model_name);
const char *eepromBackup();
