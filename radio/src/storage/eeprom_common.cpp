// Start-up load with repair, model loading, the model header table, empty slots, receiver
// numbers and the backup wrappers.

#include <cstdio>
#include <cstring>
#include <ctime>

#include "morvex.h"

const char STR_BADEEPROMDATA[] = "Bad EEprom data";
const char STR_EEPROMFORMATTING[] = "Formatting EEPROM";
const char STR_LOADINGMODEL[] = "Loading model...";
const char STR_MODELIDUSED[] = "Receiver ID used in:";
const char STR_EEBACKUP[] = "EEPROM Backup";
const char STR_WRITING[] = "Writing...";

ModelHeader modelHeaders[MAX_MODELS];

// Only the first three decoded bytes are read at first, and the version check runs on them before
// the whole record is trusted. A wrong variant fails; a wrong version fails unless allowFixes,
// when eeConvert decides.
bool eeLoadGeneral(bool allowFixes)
{
  // Reading shares theFile with the background writer, so a write under way is finished first.
  eeFlush();
  theFile.openRlc(FILE_GENERAL);
  if (theFile.readRlc((uint8_t *)&g_eeGeneral, 3) == 3) {
    if (g_eeGeneral.version == EEPROM_VER) {
      // Reopening resets the position and the decoder, so the full read starts again at byte 0.
      theFile.openRlc(FILE_GENERAL);
      theFile.readRlc((uint8_t *)&g_eeGeneral, sizeof(g_eeGeneral));
      if (g_eeGeneral.variant == 0) return true;
    }
  }
  else {
    // An empty or missing record never counts as one, whatever memory held before.
    g_eeGeneral.version = 0;
    g_eeGeneral.variant = 0;
  }

  if (g_eeGeneral.variant != 0) {
    TRACE("EEPROM variant %d instead of %d", g_eeGeneral.variant, 0);
    return false;
  }
  if (g_eeGeneral.version != EEPROM_VER) {
    TRACE("EEPROM version %d instead of %d", g_eeGeneral.version, EEPROM_VER);
    if (!allowFixes) return false;
    return eeConvert();
  }
  return true;
}

void storageClearRadioSettings()
{
  memset(&g_eeGeneral, 0, sizeof(g_eeGeneral));
}

void eeLoadModelHeaders()
{
  for (uint8_t i = 0; i < MAX_MODELS; i++) eeLoadModelHeader(i, &modelHeaders[i]);
}

// Defaults go into memory, the device is formatted, then both records are marked and written at
// once, so the new image holds them before anything reads it.
void storageEraseAll(bool warn)
{
  TRACE("storageEraseAll");
  generalDefault();
  setModelDefaults(0);
  if (warn) ALERT(STR_STORAGE_WARNING, STR_BADEEPROMDATA, AU_BAD_RADIODATA);
  RAISE_ALERT(STR_STORAGE_WARNING, STR_EEPROMFORMATTING, nullptr, AU_NONE);
  storageFormat();
  storageDirty(EE_GENERAL | EE_MODEL);
  storageCheck(true);
  // The table then shows the default model now stored in slot 0, and nothing else.
  eeLoadModelHeaders();
}

static void selectLanguagePack()
{
  // Matches the first two characters of ttsLanguage against each pack id up to the null entry; no
  // match leaves the current pack.
  for (uint8_t i = 0; languagePacks[i]; i++) {
    if (!strncmp(g_eeGeneral.ttsLanguage, languagePacks[i]->id, 2)) {
      currentLanguagePack = languagePacks[i];
      currentLanguagePackIdx = i;
      return;
    }
  }
}

void postRadioSettingsLoad() {}

bool storageReadRadioSettings(bool allowFixes)
{
  // A new or short image file leaves the read buffer as it was: start from nothing.
  memset(&eeFs, 0, sizeof(eeFs));
  // Opening also checks and repairs the block chains. Without allowFixes a failure clears the
  // settings and returns false; with it, everything is erased and loading goes on.
  if (!eepromOpen() || !eeLoadGeneral(allowFixes)) {
    if (!allowFixes) {
      storageClearRadioSettings();
      return false;
    }
    storageEraseAll(true);
  }
  else {
    eeLoadModelHeaders();
  }

  // A damaged slot number would send the model's saves into another file.
  if (g_eeGeneral.currModel < 0 || g_eeGeneral.currModel >= MAX_MODELS) {
    TRACE("EEPROM current model %d out of range", g_eeGeneral.currModel);
    g_eeGeneral.currModel = 0;
  }

  selectLanguagePack();
  postRadioSettingsLoad();
  return true;
}

void storageReadCurrentModel()
{
  eeLoadModel((uint8_t)g_eeGeneral.currModel);
}

void storageReadAll()
{
  storageReadRadioSettings(true);
  storageReadCurrentModel();
}

void eeLoadModel(uint8_t index)
{
  // A record of at least MODEL_MIN_LOAD_SIZE bytes counts as a model even when shorter than
  // g_model, whose rest was zeroed. A shorter or missing one gets defaults written at once, and
  // the header table takes the new header.
  if (index >= MAX_MODELS) return;

  preModelLoad();
  uint16_t size = eeLoadModelData(index);
  if (size > 0 && size != sizeof(g_model))
    TRACE("Model data read=%d bytes vs %d bytes", size, (int)sizeof(g_model));

  if (size >= MODEL_MIN_LOAD_SIZE) {
    postModelLoad(true);
  }
  else {
    setModelDefaults(index);
    storageCheck(true);
    modelHeaders[index] = g_model.header;
    postModelLoad(false);
  }
}

uint8_t eeFindEmptyModel(uint8_t id, bool down)
{
  // Searches the ring of slots from the neighbour of id, upward when down is set: id 59 going down
  // tries 0 first, id 0 going up tries 59. id itself comes last, and NO_EMPTY_MODEL means every
  // slot is taken.
  id %= MAX_MODELS;
  uint8_t i = id;
  for (;;) {
    i = (uint8_t)((MAX_MODELS + (down ? i + 1 : i - 1)) % MAX_MODELS);
    if (!eeModelExists(i)) return i;
    if (i == id) return NO_EMPTY_MODEL;
  }
}

// ---------------------------------------------------------------------------
// Receiver numbers

uint8_t getMaxRxNum(uint8_t idx)
{
  // A bad module index gives 0, so callers' loops over receiver numbers do not run.
  if (idx >= NUM_MODULES) return 0;
  const ModuleData &module = g_model.moduleData[idx];
  if (module.type == MODULE_TYPE_DSM2) return 20;
  if (module.type != MODULE_TYPE_MULTIMODULE) return 63;
  switch (module.getMultiProtocol()) {
    case MODULE_SUBTYPE_MULTI_OLRS:
      return 4;
    case MODULE_SUBTYPE_MULTI_BUGS:
    case MODULE_SUBTYPE_MULTI_BUGS_MINI:
      return 15;
    default:
      return 63;
  }
}

uint8_t findNextUnusedModelId(uint8_t index, uint8_t module)
{
  if (module >= NUM_MODULES) return 0;
  // One bit per receiver number used by the other slots; numbers of 64 and up do not fit and are
  // skipped. Returns the lowest free number from 1 to the module's maximum, or 0: with 1, 2 and 4
  // taken it returns 3.
  uint64_t used = 0;
  for (uint8_t slot = 0; slot < MAX_MODELS; slot++) {
    uint8_t id = modelHeaders[slot].modelId[module];
    if (slot != index && id && id < 64) used |= (uint64_t)1 << id;
  }
  for (uint8_t id = 1; id <= getMaxRxNum(module); id++)
    if (!(used & ((uint64_t)1 << id))) return id;
  return 0;
}

static uint8_t nameLength(const char *name)
{
  // Trailing NULs are not counted; an all-NUL name has length 0.
  uint8_t len = LEN_MODEL_NAME;
  while (len > 0 && !name[len - 1]) len--;
  return len;
}

void checkModelIdUnique(uint8_t index, uint8_t module)
{
  if (module >= NUM_MODULES) return;
  const ModuleData &data = g_model.moduleData[module];
  if ((data.type == MODULE_TYPE_XJT_PXX1 || data.type == MODULE_TYPE_XJT_LITE_PXX2) && data.subType == 1) return;
  uint8_t modelId = g_model.header.modelId[module];
  // Receiver number 0 is never checked against other slots.
  if (!modelId) return;

  // Kept after the return: the popup shows it later.
  static char list[64];
  list[0] = '\0';
  size_t used = 0;
  int additional = 0;
  for (uint8_t slot = 0; slot < MAX_MODELS; slot++) {
    if (slot == index || modelHeaders[slot].modelId[module] != modelId) continue;
    const char *name = modelHeaders[slot].name;
    uint8_t len = nameLength(name);
    // An unnamed slot counts as 8 characters for MODELnn. Names are added while they fit in 28
    // characters, and the rest are counted: after "Plane" (used 5), a 10-character name fits since
    // 10 < 23.
    if ((len ? len : 8) < (int)(28 - used)) {
      if (used) used += snprintf(list + used, sizeof(list) - used, ", ");
      if (len) {
        // A NUL inside a name is shown as a space.
        for (uint8_t k = 0; k < len; k++) list[used++] = name[k] ? name[k] : ' ';
        list[used] = '\0';
      }
      else {
        used += snprintf(list + used, sizeof(list) - used, "MODEL%02d", slot + 1);
      }
    }
    else {
      additional++;
    }
  }
  if (additional) snprintf(list + used, sizeof(list) - used, " (+%d)", additional);
  if (list[0]) POPUP_WARNING(STR_MODELIDUSED, list);
}

// ---------------------------------------------------------------------------
// Backups

const char *eeRestoreModel(uint8_t i_fileDst, const char *model_name)
{
  if (i_fileDst >= MAX_MODELS) return STR_INCOMPATIBLE;
  logsClose();
  eeFlush();
  uint8_t version = EEPROM_VER;
  const char *error = eeRestoreModelData(i_fileDst, model_name, version);
  if (!error && version < EEPROM_VER) {
    eeFlush();
    // A backup older than EEPROM_VER is converted in its slot before the current model is
    // reloaded.
    eeConvertModel(i_fileDst, version);
    // The conversion worked in the current-model buffer.
    eeLoadModel((uint8_t)g_eeGeneral.currModel);
  }
  // Also after a failure: the slot may have been emptied before the copy stopped.
  eeLoadModelHeader(i_fileDst, &modelHeaders[i_fileDst]);
  return error;
}

static bool backupProgress(uint32_t done, uint32_t total)
{
  drawProgressScreen(STR_EEBACKUP, STR_WRITING, (int)done, (int)total);
  simuSleep(100);
  // The copy stops once the simulator is shutting down.
  return !simu_shutdown;
}

const char *eepromBackup()
{
  // The copy must not carry the running flag.
  g_eeGeneral.unexpectedShutdown = 0;
  storageDirty(EE_GENERAL);
  storageCheck(true);

  const char *error = sdCheckAndCreateDirectory(EEPROMS_PATH);
  if (!error) {
    char path[sizeof(EEPROMS_PATH) + 40];
    getEepromBackupFileName(path);
    error = eepromWriteImageFile(path, backupProgress);
  }
  if (error) POPUP_WARNING(error);

  // The flag is set again and saved whether or not the backup worked.
  g_eeGeneral.unexpectedShutdown = 1;
  storageDirty(EE_GENERAL);
  storageCheck(true);
  return error;
}
