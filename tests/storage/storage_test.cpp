/*
 * Tests the radio's settings and model storage against an image file on the host. Each test starts
 * from a freshly formatted image and edits the global g_eeGeneral and g_model records. It then
 * drives the background saver by advancing the 10 ms tick and calling checkEeprom, or forces a
 * save with storageCheck(true). start() then simulates a power-up and the reloaded records are
 * compared byte for byte. start() clears every in-memory record before reopening the image, so it
 * must follow any change to the image or to the image path. A derived fixture points the card file
 * system at a second temporary directory for backup tests.
 */
#include "storage/storage.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <random>
#include <vector>

#include "board_state.h"
#include "morvex.h"
#include "storage/eefs_test_helpers.h"
#include "test_tmpdir.h"

using Bytes = std::vector<uint8_t>;

// Copies the object's raw bytes, padding included, so two records compare equal only when every
// byte matches.
template <class T>
static Bytes bytesOf(const T &record)
{
  return Bytes((const uint8_t *)&record, (const uint8_t *)&record + sizeof(T));
}

// The name field may fill all LEN_MODEL_NAME bytes without a terminator, so strnlen caps the
// length; a header holding "Glider" and then zeros gives "Glider".
static std::string headerName(uint8_t slot)
{
  return std::string(modelHeaders[slot].name, strnlen(modelHeaders[slot].name, LEN_MODEL_NAME));
}

// An image file in a fresh directory; each start runs what the radio runs at power-up.
class StorageTest : public ::testing::Test
{
 protected:
  // A starting tick of 1000 leaves room for tests that backdate storageDirtyTime10ms by up to 1000
  // ticks, and zeroed moduleState and luaState let later checks see what selectModel sets.
  void SetUp() override
  {
    resetBoardState();
    g_tmr10ms = 1000;
    memset(moduleState, 0, sizeof(moduleState));
    luaState = 0;
    start();
  }
  // Closes the image before the TempDir member is destroyed, and clears the warning pointers that
  // tests compare with nullptr.
  void TearDown() override
  {
    eepromCloseImage();
    warningText = warningInfoText = nullptr;
  }

  // A power-up: nothing in memory, the image reopened, settings then current model read.
  // Returns whether the settings loaded without fixes.
  bool start()
  {
    // Closing first lets start() run several times in one test, and with another image path as the
    // backup test does.
    eepromCloseImage();
    memset(&g_eeGeneral, 0, sizeof(g_eeGeneral));
    memset(&g_model, 0, sizeof(g_model));
    // A non-zero fill means a header table that is not rebuilt from the image cannot match the
    // zero headers the tests expect for empty slots.
    memset(modelHeaders, 0xA5, sizeof(modelHeaders));
    storageDirtyMsk = 0;
    warningText = warningInfoText = nullptr;
    eepromOpenImage(image.c_str());
    // A failed first read is retried with true; the returned value is that of the first attempt,
    // so a damaged image reports false.
    bool ok = storageReadRadioSettings(false);
    if (!ok) storageReadRadioSettings(true);
    // The model read comes after the settings, which hold currModel.
    storageReadCurrentModel();
    return ok;
  }

  // As start(), with the debug output returned.
  std::string startCaptured(bool *ok = nullptr)
  {
    // The storage code reports faults, alerts and messages as printed text, which the tests search
    // in the returned string.
    testing::internal::CaptureStdout();
    bool loaded = start();
    if (ok) *ok = loaded;
    return testing::internal::GetCapturedStdout();
  }

  // One menus-task pass every 50 ms.
  void passes(int count)
  {
    // Each pass adds 5 ticks of 10 ms, so 20 passes make one simulated second.
    for (int i = 0; i < count; i++) {
      g_tmr10ms = g_tmr10ms + 5;
      checkEeprom();
    }
  }

  // Passes until everything dirty has reached the device.
  void saveInBackground()
  {
    // The bound of 100000 passes, about 83 minutes of simulated time, makes a saver that never
    // settles fail the assertions instead of hanging the test.
    for (int i = 0; i < 100000 && (storageDirtyMsk || eepromIsWriting()); i++) passes(1);
    ASSERT_FALSE(storageDirtyMsk || eepromIsWriting());
    ASSERT_EQ(write_errno(), 0);
  }

  // The current model edited as a user would, then marked dirty.
  void editModel(const char *name, int seed)
  {
    // strncpy leaves no terminator for a name of LEN_MODEL_NAME characters, matching the
    // fixed-length field that headerName reads.
    strncpy(g_model.header.name, name, LEN_MODEL_NAME);
    // seed % 60 + 1 keeps the external receiver number in 1..60, for example seed 7 gives 8 and
    // seed 59 gives 60.
    g_model.header.modelId[EXTERNAL_MODULE] = (uint8_t)(seed % 60 + 1);
    // Weights fall in -100..99; seed 7 gives -93.
    g_model.mixData[5].weight = (int16_t)(seed % 200 - 100);
    // Fields spread across the record make a save that drops or shifts part of ModelData show up
    // in the byte comparison.
    g_model.mixData[5].srcRaw = MIXSRC_FIRST_INPUT + 1;
    g_model.limitData[3].offset = (int16_t)seed;
    g_model.timers[0].start = 300 + seed;
    g_model.moduleData[EXTERNAL_MODULE].type = MODULE_TYPE_PPM;
    g_model.telemetrySensors[2].label[0] = 'V';
    strncpy(g_model.scriptsData[1].name, "script", sizeof(g_model.scriptsData[1].name));
    // Only marks the model dirty; nothing reaches the image until saver passes or
    // storageCheck(true).
    storageDirty(EE_MODEL);
  }

  // dir is declared before image because members are initialised in declaration order and image's
  // initialiser uses dir.
  TempDir dir;
  std::string image = dir / "eeprom.bin";
};

TEST_F(StorageTest, FreshImageIsFormattedWithDefaultsAndKept)
{
  // SetUp ran on a new file: it was formatted to its full size.
  EXPECT_EQ(readHostFile(image).size(), 32768u);
  // The defaults are built by running generalDefault on a scratch copy and then restoring the
  // loaded record, so g_eeGeneral is still compared as loaded.
  RadioData defaults;
  {
    RadioData loaded = g_eeGeneral;
    generalDefault();
    defaults = g_eeGeneral;
    g_eeGeneral = loaded;
  }
  EXPECT_EQ(bytesOf(g_eeGeneral), bytesOf(defaults));
  Bytes model = bytesOf(g_model);
  // Overwrites g_model with slot 0's defaults; equality with the copy taken before shows the
  // stored model was exactly those defaults.
  setModelDefaults(0);
  EXPECT_EQ(model, bytesOf(g_model));
  EXPECT_TRUE(eeModelExists(0));
  EXPECT_EQ(headerName(0), "MODEL01");
  // Empty slots read back as zero headers rather than the fill that start() wrote, so the whole
  // table came from the image.
  for (uint8_t slot = 1; slot < MAX_MODELS; slot++) ASSERT_EQ(bytesOf(modelHeaders[slot]), Bytes(24, 0)) << +slot;
  EXPECT_EQ(fileSystemFault(), "");

  bool ok = false;
  // A second power-up on the now existing image must load without fixes and without any alert
  // text.
  std::string out = startCaptured(&ok);
  EXPECT_TRUE(ok);
  EXPECT_EQ(out.find("ALERT"), std::string::npos) << out;
  EXPECT_EQ(bytesOf(g_eeGeneral), bytesOf(defaults));
  EXPECT_EQ(bytesOf(g_model), model);
}

TEST_F(StorageTest, EditedRecordsSurviveARestartByteForByte)
{
  // A fixed seed keeps the generated noise the same on every run.
  std::mt19937 rng(17);
  g_eeGeneral.contrast = 30;
  g_eeGeneral.ttsLanguage[0] = 'd';
  g_eeGeneral.ttsLanguage[1] = 'e';
  g_eeGeneral.globalTimer = 123456;
  storageDirty(EE_GENERAL);
  editModel("Glider", 7);
  // Only the first sizeof(failsafeChannels) bytes of the generated noise are used.
  Bytes noise = modelLikeRecord(rng, sizeof(g_model.inputNames) + 200);
  memcpy(g_model.failsafeChannels, noise.data(), sizeof(g_model.failsafeChannels));
  storageDirty(EE_MODEL);
  Bytes general = bytesOf(g_eeGeneral), model = bytesOf(g_model);

  // Both dirty: the settings are written completely before the model starts.
  passes(20);
  // The EE_GENERAL bit is cleared when its write begins, not when it ends, while EE_MODEL waits
  // for the next write.
  ASSERT_TRUE(eepromIsWriting());
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
  while (eepromIsWriting()) passes(1);
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
  // The stored settings are checked before the model save starts, showing the two writes do not
  // interleave.
  EXPECT_EQ(readRecord(FILE_GENERAL, sizeof(RadioData)), general);
  saveInBackground();
  EXPECT_EQ(fileSystemFault(), "");

  ASSERT_TRUE(start());
  EXPECT_EQ(bytesOf(g_eeGeneral), general);
  EXPECT_EQ(bytesOf(g_model), model);
  EXPECT_EQ(headerName(0), "Glider");
  // Reloading the settings also selects the language pack named by ttsLanguage, so loading does
  // more than copy bytes.
  EXPECT_EQ(currentLanguagePackIdx, 1);
  EXPECT_STREQ(currentLanguagePack->id, "de");
}

TEST_F(StorageTest, SixtyModelsFillTheSlotsAndComeBack)
{
  std::vector<Bytes> models(MAX_MODELS);
  for (uint8_t slot = 0; slot < MAX_MODELS; slot++) {
    // Selecting an empty slot creates its default model at once, so the slot exists before any
    // edit.
    selectModel(slot);
    ASSERT_EQ(g_eeGeneral.currModel, slot);
    ASSERT_TRUE(eeModelExists(slot));
    char name[LEN_MODEL_NAME + 1];
    snprintf(name, sizeof(name), "Plane %02d", slot);
    editModel(name, slot);
    models[slot] = bytesOf(g_model);
    // Each model is saved before the next slot is selected, leaving no dirty state between
    // iterations.
    saveInBackground();
  }
  // With every slot occupied, the search finds nothing from any start.
  EXPECT_EQ(eeFindEmptyModel(5, true), NO_EMPTY_MODEL);
  EXPECT_EQ(fileSystemFault(), "");

  ASSERT_TRUE(start());
  // The last slot selected, 59, is the one reloaded as current.
  EXPECT_EQ(g_eeGeneral.currModel, 59);
  for (uint8_t slot = 0; slot < MAX_MODELS; slot++) {
    char name[LEN_MODEL_NAME + 1];
    snprintf(name, sizeof(name), "Plane %02d", slot);
    ASSERT_EQ(headerName(slot), name);
    // eeLoadModelData returns the number of bytes read; the full size shows no stored record was
    // cut short.
    ASSERT_EQ(eeLoadModelData(slot), sizeof(ModelData));
    ASSERT_EQ(bytesOf(g_model), models[slot]) << +slot;
  }
  selectModel(12);
  EXPECT_EQ(bytesOf(g_model), models[12]);
}

TEST_F(StorageTest, SaveStartsOneSecondAfterTheLastEdit)
{
  // The stored size of slot 0's file serves as a witness that nothing is written while edits keep
  // coming.
  uint16_t storedSize = eeFs.files[FILE_MODEL(0)].size;
  // An edit every half second postpones the save.
  for (int edit = 0; edit < 10; edit++) {
    // Each edit restarts the one-second delay; 10 passes are 50 ticks, half of it.
    g_model.header.name[0] = (char)('A' + edit);
    storageDirty(EE_MODEL);
    passes(10);
    ASSERT_FALSE(eepromIsWriting()) << edit;
    ASSERT_EQ(storageDirtyMsk, EE_MODEL);
  }
  EXPECT_EQ(eeFs.files[FILE_MODEL(0)].size, storedSize);
  // After the last edit: 19 passes (95 ticks) are not enough, the 20th (100 ticks) starts it.
  tmr10ms_t edited = storageDirtyTime10ms;
  // The final loop iteration already ran 10 passes, so 9 more make the 19 passes of 95 ticks.
  passes(9);
  EXPECT_FALSE(eepromIsWriting());
  EXPECT_EQ(g_tmr10ms - edited, 95u);
  passes(1);
  EXPECT_TRUE(eepromIsWriting());
  // The dirty bit drops as soon as the write begins.
  EXPECT_EQ(storageDirtyMsk, 0);
  saveInBackground();
  // The tenth edit wrote 'A' + 9, which is 'J'.
  EXPECT_EQ(readRecord(FILE_MODEL(0), LEN_MODEL_NAME)[0], 'J');

  // A write under way is advanced, never replaced, even when another save is long due.
  storageDirty(EE_GENERAL);
  // storageCheck(false) begins writing the dirty settings without waiting for the delay and
  // returns while the write is still going on.
  storageCheck(false);
  ASSERT_TRUE(eepromIsWriting());
  storageDirty(EE_MODEL);
  // Backdating by 1000 ticks makes the model save overdue by nine seconds against the 100-tick
  // delay.
  storageDirtyTime10ms = g_tmr10ms - 1000;
  while (eepromIsWriting()) {
    passes(1);
    ASSERT_EQ(storageDirtyMsk, EE_MODEL);
  }
  // Only after the settings write ends does the next pass start the model save.
  passes(1);
  EXPECT_TRUE(eepromIsWriting());
  EXPECT_EQ(storageDirtyMsk, 0);
  saveInBackground();
  EXPECT_EQ(fileSystemFault(), "");
}

TEST_F(StorageTest, ImmediateSaveFinishesTheBackgroundWrite)
{
  editModel("First", 1);
  // Backdated by 200 ticks, the model save starts on the first pass, so 30 passes leave it half
  // done.
  storageDirtyTime10ms = g_tmr10ms - 200;
  passes(30);
  ASSERT_TRUE(eepromIsWriting());
  g_eeGeneral.contrast = 40;
  storageDirty(EE_GENERAL);
  // storageCheck(true) completes the model write under way and then writes the newly dirty
  // settings before returning.
  storageCheck(true);
  EXPECT_FALSE(eepromIsWriting());
  EXPECT_EQ(storageDirtyMsk, 0);
  Bytes general = bytesOf(g_eeGeneral), model = bytesOf(g_model);
  ASSERT_TRUE(start());
  EXPECT_EQ(bytesOf(g_eeGeneral), general);
  EXPECT_EQ(bytesOf(g_model), model);
}

TEST_F(StorageTest, SelectingAModelSavesTheOldOneAndCreatesEmptySlots)
{
  editModel("Old", 3);
  Bytes old = bytesOf(g_model);
  // selectModel announces the load through a message box, which is printed.
  testing::internal::CaptureStdout();
  selectModel(7);
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("message box: Loading model..."), std::string::npos);
  EXPECT_EQ(g_eeGeneral.currModel, 7);
  // The old model reached slot 0 during selectModel itself, not through the background saver.
  EXPECT_EQ(readRecord(FILE_MODEL(0), sizeof(ModelData)), old);
  EXPECT_EQ(headerName(0), "Old");
  // The empty slot now holds the default model, stored at once.
  EXPECT_TRUE(eeModelExists(7));
  EXPECT_EQ(headerName(7), "MODEL08");
  EXPECT_EQ(readRecord(FILE_MODEL(7), sizeof(ModelData)), bytesOf(g_model));
  // Selecting a model flags the model scripts for reload and sets both module counters to 100,
  // starting from SetUp's zeroed values.
  EXPECT_EQ(luaState & LUASTATE_RELOAD_MODEL_SCRIPTS, LUASTATE_RELOAD_MODEL_SCRIPTS);
  EXPECT_EQ(moduleState[0].counter, 100);
  EXPECT_EQ(moduleState[1].counter, 100);
  // An existing model: the new slot number waits for the background save.
  selectModel(0);
  EXPECT_EQ(bytesOf(g_model), old);
  EXPECT_EQ(storageDirtyMsk, EE_GENERAL);
  // The stored settings still hold slot 7, read from the byte at currModel's offset.
  EXPECT_EQ(readRecord(FILE_GENERAL, sizeof(RadioData))[offsetof(RadioData, currModel)], 7);
  selectModel(7);
  // Out-of-range slots change nothing.
  selectModel(60);
  EXPECT_EQ(g_eeGeneral.currModel, 7);
  saveInBackground();
  ASSERT_TRUE(start());
  EXPECT_EQ(g_eeGeneral.currModel, 7);
}

TEST_F(StorageTest, ShortStoredModelsAreReplacedByTheDefault)
{
  struct Case {
    uint16_t size;
    bool kept;
    const char *debug;
  };
  // Records shorter than 256 bytes are replaced by the default model, while 256 bytes and up are
  // loaded as far as they go; all sizes under 6604 print the short-read message.
  const Case cases[] = {
    {100, false, "Model data read=100 bytes vs 6604 bytes"},
    {255, false, "Model data read=255 bytes vs 6604 bytes"},
    {256, true, "Model data read=256 bytes vs 6604 bytes"},
    {6604, true, nullptr},
  };
  for (const Case &c : cases) {
    Bytes record(c.size, 0);
    // A 0x11 in every fourth byte gives a pattern that cannot be mistaken for the default model.
    for (size_t i = 0; i < record.size(); i += 4) record[i] = 0x11;
    // Writes the record straight into slot 4's file with the given length, bypassing the in-memory
    // model.
    theFile.writeRlc(FILE_MODEL(4), FILE_TYP_MODEL, record.data(), c.size, true);
    testing::internal::CaptureStdout();
    selectModel(4);
    std::string out = testing::internal::GetCapturedStdout();
    if (c.debug)
      EXPECT_NE(out.find(c.debug), std::string::npos) << c.size;
    else
      EXPECT_EQ(out.find("Model data read"), std::string::npos) << c.size;
    Bytes model = bytesOf(g_model);
    if (c.kept) {
      // A kept short record fills the start of g_model and the rest is zeroed.
      EXPECT_EQ(Bytes(model.begin(), model.begin() + c.size), record) << c.size;
      EXPECT_EQ(Bytes(model.begin() + c.size, model.end()), Bytes(sizeof(ModelData) - c.size, 0)) << c.size;
    }
    else {
      // A replaced record becomes the default model named after slot 5, and that default is
      // written back to the slot at once.
      EXPECT_EQ(headerName(4), "MODEL05") << c.size;
      EXPECT_EQ(readRecord(FILE_MODEL(4), sizeof(ModelData)), model) << c.size;
    }
    // Switching back to slot 0 makes the next case's selectModel(4) load again.
    selectModel(0);
  }
}

TEST_F(StorageTest, CopyMoveDeleteKeepTheHeaderTable)
{
  const char *names[] = {"Alpha", "Bravo", "Charlie"};
  std::vector<Bytes> models;
  for (uint8_t slot = 0; slot < 3; slot++) {
    selectModel(slot);
    editModel(names[slot], slot);
    models.push_back(bytesOf(g_model));
  }
  // Writes all three edited models before the file operations read the stored files.
  storageCheck(true);

  EXPECT_TRUE(eeCopyModel(10, 1));
  EXPECT_EQ(headerName(10), "Bravo");
  EXPECT_EQ(readStored(FILE_MODEL(10)), readStored(FILE_MODEL(1)));
  // Slot 20 was never used, so nothing is copied and slot 11 keeps its empty header.
  EXPECT_FALSE(eeCopyModel(11, 20));  // nothing to copy
  EXPECT_FALSE(eeModelExists(11));
  EXPECT_EQ(bytesOf(modelHeaders[11]), Bytes(24, 0));
  // Out-of-range slots fail on either side of the copy.
  EXPECT_FALSE(eeCopyModel(11, 60));
  EXPECT_FALSE(eeCopyModel(60, 1));

  // Swapping exchanges both the stored files and the header names.
  eeSwapModels(0, 2);
  EXPECT_EQ(headerName(0), "Charlie");
  EXPECT_EQ(headerName(2), "Alpha");
  EXPECT_EQ(readRecord(FILE_MODEL(0), sizeof(ModelData)), models[2]);
  eeSwapModels(0, 60);  // ignored
  EXPECT_EQ(headerName(0), "Charlie");

  // Deleting clears the header to zeros as well as removing the file.
  eeDeleteModel(1);
  EXPECT_FALSE(eeModelExists(1));
  EXPECT_EQ(bytesOf(modelHeaders[1]), Bytes(24, 0));
  eeDeleteModel(60);
  EXPECT_EQ(fileSystemFault(), "");

  // The table kept in memory is what a fresh start reads back.
  std::vector<ModelHeader> kept(modelHeaders, modelHeaders + MAX_MODELS);
  g_eeGeneral.currModel = 2;  // the current model moved with its slot
  storageDirty(EE_GENERAL);
  storageCheck(true);
  ASSERT_TRUE(start());
  for (uint8_t slot = 0; slot < MAX_MODELS; slot++)
    ASSERT_EQ(bytesOf(modelHeaders[slot]), bytesOf(kept[slot])) << +slot;
  // After the swap slot 2 holds Alpha, so the model loaded on restart is models[0].
  EXPECT_EQ(bytesOf(g_model), models[0]);

  char name[LEN_MODEL_NAME];
  // The copied slot's name is read from its stored file.
  eeLoadModelName(10, name);
  EXPECT_EQ(std::string(name, 5), "Bravo");
  // An out-of-range slot yields an all-zero name.
  eeLoadModelName(60, name);
  EXPECT_EQ(Bytes(name, name + LEN_MODEL_NAME), Bytes(LEN_MODEL_NAME, 0));
}

TEST_F(StorageTest, FindEmptySlot)
{
  struct Case {
    std::vector<uint8_t> taken;
    uint8_t from;
    bool down;
    uint8_t expected;
  };
  std::vector<uint8_t> all(MAX_MODELS);
  for (uint8_t i = 0; i < MAX_MODELS; i++) all[i] = i;
  std::vector<uint8_t> allBut5 = all;
  allBut5.erase(allBut5.begin() + 5);
  // From 5 upwards with 6 and 7 taken the answer is 8; downwards with 4 and 3 taken it is 2. From
  // 58 upwards, 59 and then 0 are taken, so the search wraps to 1. From 200, 200 % 60 gives 20 and
  // the search starts at 21.
  const Case cases[] = {
    {{0, 6, 7}, 5, true, 8},
    {{0, 4, 3}, 5, false, 2},
    {{0, 59}, 58, true, 1},
    {{0, 59}, 0, false, 58},
    {allBut5, 5, true, 5},  // the start slot itself comes last
    {allBut5, 5, false, 5},
    {all, 5, true, NO_EMPTY_MODEL},
    {{0}, 200, true, 21},  // a damaged start slot is taken modulo 60
  };
  Bytes record(300, 1);
  for (const Case &c : cases) {
    // Each case starts from a freshly formatted image so earlier records do not count.
    storageFormat();
    for (uint8_t slot : c.taken) theFile.writeRlc(FILE_MODEL(slot), FILE_TYP_MODEL, record.data(), 300, true);
    EXPECT_EQ(eeFindEmptyModel(c.from, c.down), c.expected) << +c.from << " " << c.down;
  }
}

TEST_F(StorageTest, ReceiverNumbers)
{
  // Clears every header and then sets only the listed slots' external receiver numbers.
  auto setIds = [](std::initializer_list<std::pair<uint8_t, uint8_t>> slotIds) {
    memset(modelHeaders, 0, sizeof(modelHeaders));
    for (auto [slot, id] : slotIds) modelHeaders[slot].modelId[EXTERNAL_MODULE] = id;
  };
  ModuleData &ext = g_model.moduleData[EXTERNAL_MODULE];

  ext.type = MODULE_TYPE_XJT_PXX1;
  setIds({{1, 1}, {2, 2}, {3, 4}, {0, 3}});
  // Slots 1 to 3 use 1, 2 and 4, so 3 is the first number not used elsewhere.
  EXPECT_EQ(findNextUnusedModelId(0, EXTERNAL_MODULE), 3);  // slot 0's own number does not count
  EXPECT_EQ(getMaxRxNum(EXTERNAL_MODULE), 63);

  ext.type = MODULE_TYPE_MULTIMODULE;
  ext.setMultiProtocol(MODULE_SUBTYPE_MULTI_OLRS);
  EXPECT_EQ(getMaxRxNum(EXTERNAL_MODULE), 4);
  EXPECT_EQ(findNextUnusedModelId(0, EXTERNAL_MODULE), 3);
  modelHeaders[9].modelId[EXTERNAL_MODULE] = 3;
  // With 1, 2, 3 and 4 all used, no number within the OLRS limit of 4 is free, so the result is 0.
  EXPECT_EQ(findNextUnusedModelId(0, EXTERNAL_MODULE), 0);
  ext.setMultiProtocol(MODULE_SUBTYPE_MULTI_BUGS_MINI);
  EXPECT_EQ(getMaxRxNum(EXTERNAL_MODULE), 15);
  ext.type = MODULE_TYPE_DSM2;
  EXPECT_EQ(getMaxRxNum(EXTERNAL_MODULE), 20);
  // Slots 1 to 20 take numbers 1 to 20, all the DSM2 numbers.
  for (uint8_t slot = 0; slot < 20; slot++) modelHeaders[slot + 1].modelId[EXTERNAL_MODULE] = slot + 1;
  EXPECT_EQ(findNextUnusedModelId(0, EXTERNAL_MODULE), 0);
  modelHeaders[40].modelId[EXTERNAL_MODULE] = 200;  // damaged numbers are ignored
  // Slot 20's own number 20 does not count and 200 is above the limit of 20, so 20 is free for
  // slot 20.
  EXPECT_EQ(findNextUnusedModelId(20, EXTERNAL_MODULE), 20);
  // Module argument 2 gives 0.
  EXPECT_EQ(findNextUnusedModelId(0, 2), 0);

  struct Case {
    const char *what;
    std::vector<const char *> names;  // slots 1.. on number 5
    uint8_t type, subType;
    const char *list;
  };
  // With five matches four names are listed and the rest counted; an empty name shows as its
  // slot's default name; in the long-name case the third name is left out and counted while the
  // shorter fourth still appears.
  const Case cases[] = {
    {"five names", {"ALPHA", "BRAVO", "CHARLIE", "DELTA", "ECHO"}, MODULE_TYPE_PPM, 0,
     "ALPHA, BRAVO, CHARLIE, DELTA (+1)"},
    {"unnamed", {"", "Heli"}, MODULE_TYPE_PPM, 0, "MODEL02, Heli"},
    {"long names", {"TWELVECHARSX", "TWELVECHARSY", "TWELVECHARSZ", "A"}, MODULE_TYPE_PPM, 0,
     "TWELVECHARSX, TWELVECHARSY, A (+1)"},
    {"XJT in D8 has no numbers", {"ALPHA"}, MODULE_TYPE_XJT_PXX1, 1, nullptr},
    {"no other model", {}, MODULE_TYPE_PPM, 0, nullptr},
  };
  for (const Case &c : cases) {
    memset(modelHeaders, 0, sizeof(modelHeaders));
    for (size_t i = 0; i < c.names.size(); i++) {
      strncpy(modelHeaders[i + 1].name, c.names[i], LEN_MODEL_NAME);
      modelHeaders[i + 1].modelId[EXTERNAL_MODULE] = 5;
    }
    // Slot 0's own header and the current model carry the same number, but slot 0 itself is never
    // listed.
    modelHeaders[0].modelId[EXTERNAL_MODULE] = 5;
    g_model.header.modelId[EXTERNAL_MODULE] = 5;
    ext.type = c.type;
    ext.subType = c.subType;
    // Clearing the pointers makes the checks reflect only this call.
    warningText = warningInfoText = nullptr;
    checkModelIdUnique(0, EXTERNAL_MODULE);
    if (c.list) {
      EXPECT_STREQ(warningText, "Receiver ID used in:") << c.what;
      EXPECT_STREQ(warningInfoText, c.list) << c.what;
    }
    else {
      EXPECT_EQ(warningText, nullptr) << c.what;
    }
  }
  // No number of its own: nothing to check.
  g_model.header.modelId[EXTERNAL_MODULE] = 0;
  ext.type = MODULE_TYPE_PPM;
  warningText = nullptr;
  checkModelIdUnique(0, EXTERNAL_MODULE);
  EXPECT_EQ(warningText, nullptr);
  checkModelIdUnique(0, 2);
  EXPECT_EQ(warningText, nullptr);
}

TEST_F(StorageTest, RunTimeValuesKeptInTheModel)
{
  TelemetrySensor &kept = g_model.telemetrySensors[3];
  kept.type = TELEM_TYPE_CALCULATED;
  kept.persistent = 1;
  g_model.telemetrySensors[4].type = TELEM_TYPE_CALCULATED;
  storageCheck(true);

  // Sensor 3 is calculated and persistent, sensor 4 calculated only.
  telemetryItems[3].value = -2;
  telemetryItems[4].value = 77;
  storageFlushCurrentModel();
  // The persistent value is 16 bits wide: -2 is stored as 0xFFFE.
  EXPECT_EQ(kept.persistentValue, 0xFFFE);
  EXPECT_EQ(g_model.telemetrySensors[4].persistentValue, 0);
  // A changed persistent value marks the model dirty.
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
  storageCheck(true);
  storageFlushCurrentModel();  // unchanged: nothing more to save
  EXPECT_EQ(storageDirtyMsk, 0);

  // Automatic pot positions: every pot not excluded, stored with 4 bits less.
  g_model.potsWarnMode = POTS_WARN_AUTO;
  // Bit 1 excludes pot 1, so its stored position 9 stays and pot 0 takes the live value shifted
  // right by 4.
  g_model.potsWarnEnabled = 0x02;
  g_model.potsWarnPosition[1] = 9;
  storageFlushCurrentModel();
  EXPECT_EQ(g_model.potsWarnPosition[1], 9);
  EXPECT_EQ(g_model.potsWarnPosition[0], getValue(MIXSRC_POT1) >> 4);
  EXPECT_EQ(storageDirtyMsk, EE_MODEL);
  storageCheck(true);

  // After a restart the persistent sensor comes back fresh, the others unavailable.
  ASSERT_TRUE(start());
  // After reload the persistent sensor shows its stored value with timeout 0, while sensor 4 is
  // marked unavailable.
  EXPECT_EQ(telemetryItems[3].value, 0xFFFE);
  EXPECT_EQ(telemetryItems[3].timeout, 0);
  EXPECT_EQ(telemetryItems[4].timeout, (int8_t)TELEMETRY_SENSOR_TIMEOUT_UNAVAILABLE);
}

// Damaged images at power-up: repaired (told by a warning) or formatted (told by the alert),
// never a crash or a hang, and the radio stores and reloads afterwards.
TEST_F(StorageTest, DamagedImagesAtStartUp)
{
  enum Outcome { KEPT, REPAIRED, FORMATTED };
  struct Case {
    const char *what;
    std::function<void()> damage;
    Outcome outcome;
    const char *debug;
  };
  std::mt19937 rng(99);
  // Writes a changed copy of the current settings straight into the settings file, bypassing the
  // dirty flags.
  auto writeRadio = [](std::function<void(RadioData &)> change) {
    RadioData radio = g_eeGeneral;
    change(radio);
    theFile.writeRlc(FILE_GENERAL, FILE_TYP_GENERAL, (uint8_t *)&radio, sizeof(radio), true);
  };
  // Fills the whole image with random bytes; keepHeader copies the first 8 bytes of the in-memory
  // eeFs over the noise.
  auto randomImage = [&](bool keepHeader) {
    Bytes bytes(EEPROM_SIZE);
    for (auto &b : bytes) b = (uint8_t)rng();
    if (keepHeader) memcpy(bytes.data(), &eeFs, 8);
    eepromWriteBlock(bytes.data(), 0, EEPROM_SIZE);
  };
  // Each debug text only needs to appear somewhere in the captured output.
  const Case cases[] = {
    {"nothing", [] {}, KEPT, nullptr},
    {"link beyond the last block", [] { imageSetLink(imageSecondBlock(FILE_MODEL(1)), 600); }, REPAIRED,
     "chain 2 cut at block 600"},
    {"loop in a chain", [] { imageSetLink(imageSecondBlock(FILE_MODEL(0)), eeFs.files[FILE_MODEL(0)].startBlk); },
     REPAIRED, "cut at block"},
    {"loop in the settings", [] { imageSetLink(eeFs.files[FILE_GENERAL].startBlk, eeFs.files[FILE_GENERAL].startBlk); },
     REPAIRED, "chain 0 cut"},
    {"free list into a file", [] { eeFs.freeList = eeFs.files[FILE_MODEL(1)].startBlk; imageWriteHeader(); }, KEPT,
     "chain 62 cut"},
    {"free list out of range", [] { eeFs.freeList = 4000; imageWriteHeader(); }, KEPT, "chain 62 cut"},
    {"size past the end", [] { eeFs.files[FILE_MODEL(1)].size = 4095; imageWriteHeader(); }, REPAIRED,
     "holds"},
    {"settings start block out of range", [] { eeFs.files[FILE_GENERAL].startBlk = 509; imageWriteHeader(); },
     FORMATTED, "EEPROM version 0 instead of 220"},
    {"settings of variant 1", [&] { writeRadio([](RadioData &r) { r.variant = 1; }); }, FORMATTED,
     "EEPROM variant 1 instead of 0"},
    {"settings of version 219", [&] { writeRadio([](RadioData &r) { r.version = 219; }); }, FORMATTED,
     "EEPROM version 219 instead of 220"},
    {"empty settings", [&] { EFile::rm(FILE_GENERAL); }, FORMATTED, "EEPROM version 0 instead of 220"},
    {"current model out of range", [&] { writeRadio([](RadioData &r) { r.currModel = 75; }); }, KEPT,
     "EEPROM current model 75 out of range"},
    {"foreign header", [] { uint8_t v = 4; eepromWriteBlock(&v, 0, 1); }, FORMATTED, "bad eeFs.version"},
    {"random bytes", [&] { randomImage(false); }, FORMATTED, "storageEraseAll"},
    {"random bytes under a valid header", [&] { randomImage(true); }, FORMATTED, "storageEraseAll"},
  };
  // Every case rebuilds the same image: contrast 33, current slot 1 and two named models, all
  // flushed before the damage.
  for (const Case &c : cases) {
    storageFormat();
    eeLoadModelHeaders();
    generalDefault();
    g_eeGeneral.contrast = 33;
    g_eeGeneral.currModel = 1;
    storageDirty(EE_GENERAL);
    storageCheck(true);
    std::vector<Bytes> models;
    for (uint8_t slot = 0; slot < 2; slot++) {
      selectModel(slot);
      editModel(slot ? "Second" : "First", slot);
      models.push_back(bytesOf(g_model));
    }
    storageCheck(true);
    c.damage();

    bool ok = false;
    std::string out = startCaptured(&ok);
    // No fault may remain after any repair or format.
    EXPECT_EQ(fileSystemFault(), "") << c.what;
    if (c.debug) EXPECT_NE(out.find(c.debug), std::string::npos) << c.what << "\n" << out;
    // A format counts as alerted only when both alert lines were printed.
    bool alerted = out.find("ALERT EEPROM: Bad EEprom data") != std::string::npos &&
                   out.find("ALERT EEPROM: Formatting EEPROM") != std::string::npos;
    switch (c.outcome) {
      case KEPT:
        EXPECT_TRUE(ok) << c.what;
        EXPECT_FALSE(alerted) << c.what;
        EXPECT_EQ(warningText, nullptr) << c.what;
        // Kept images leave the settings and both model names as written.
        EXPECT_EQ(g_eeGeneral.contrast, 33) << c.what;
        EXPECT_EQ(headerName(0), "First") << c.what;
        EXPECT_EQ(headerName(1), "Second") << c.what;
        break;
      case REPAIRED:
        EXPECT_TRUE(ok) << c.what;
        EXPECT_FALSE(alerted) << c.what;
        EXPECT_STREQ(warningText, "EEPROM repaired") << c.what;
        break;
      case FORMATTED:
        EXPECT_FALSE(ok) << c.what;
        EXPECT_TRUE(alerted) << c.what << "\n" << out;
        // After formatting the settings and the model table are back to their defaults.
        EXPECT_EQ(g_eeGeneral.contrast, 25) << c.what;
        EXPECT_EQ(g_eeGeneral.currModel, 0) << c.what;
        EXPECT_EQ(headerName(0), "MODEL01") << c.what;
        EXPECT_FALSE(eeModelExists(1)) << c.what;
        break;
    }
    // Whatever the damage, the current slot ends up within range.
    EXPECT_GE(g_eeGeneral.currModel, 0) << c.what;
    EXPECT_LT(g_eeGeneral.currModel, MAX_MODELS) << c.what;

    // Usable afterwards: an edit is saved and comes back.
    editModel("After", 9);
    Bytes model = bytesOf(g_model);
    saveInBackground();
    ASSERT_TRUE(start()) << c.what;
    EXPECT_EQ(bytesOf(g_model), model) << c.what;
    EXPECT_EQ(fileSystemFault(), "") << c.what;
  }
}

TEST_F(StorageTest, EraseAllRestoresDefaults)
{
  // Slot 3 is created by the selection and must be gone after the erase.
  editModel("Gone", 2);
  selectModel(3);
  testing::internal::CaptureStdout();
  storageEraseAll(false);
  std::string out = testing::internal::GetCapturedStdout();
  // A requested erase prints only the formatting alert, not the bad-data one.
  EXPECT_EQ(out.find("Bad EEprom data"), std::string::npos);
  EXPECT_NE(out.find("ALERT EEPROM: Formatting EEPROM"), std::string::npos);
  EXPECT_FALSE(eeModelExists(3));
  EXPECT_EQ(headerName(0), "MODEL01");
  // Nothing is left dirty, so the erased state on the image matches memory.
  EXPECT_EQ(storageDirtyMsk, 0);
  Bytes general = bytesOf(g_eeGeneral), model = bytesOf(g_model);
  ASSERT_TRUE(start());
  EXPECT_EQ(bytesOf(g_eeGeneral), general);
  EXPECT_EQ(bytesOf(g_model), model);
}

// Backups on a card of their own.
class StorageBackupTest : public StorageTest
{
 protected:
  void SetUp() override
  {
    StorageTest::SetUp();
    // Card paths now resolve under the card directory.
    simuFatfsSetPaths(card.path().c_str(), nullptr);
  }
  void TearDown() override
  {
    char cwd[PATH_MAX];
    // Restores the card root to the working directory before the base fixture closes the image.
    simuFatfsSetPaths(getcwd(cwd, sizeof(cwd)), nullptr);
    StorageTest::TearDown();
  }
  // The name of the last entry listed in a card directory, empty when none.
  static std::string lastFileIn(const char *path)
  {
    // Returns the last non-dot entry in listing order; an empty fname ends the listing.
    DIR dir;
    FILINFO info;
    std::string name;
    if (f_opendir(&dir, path) != FR_OK) return name;
    while (f_readdir(&dir, &info) == FR_OK && info.fname[0])
      if (info.fname[0] != '.') name = info.fname;
    f_closedir(&dir);
    return name;
  }
  TempDir card;
};

TEST_F(StorageBackupTest, RestoreRefreshesTheHeaderTable)
{
  editModel("Saved", 4);
  storageCheck(true);
  Bytes model = bytesOf(g_model);
  // nullptr means the backup succeeded.
  ASSERT_EQ(eeBackupModel(0), nullptr);
  std::string name = lastFileIn("/MODELS");
  ASSERT_FALSE(name.empty());
  // Drops the last four characters of the listed file name before passing it to eeRestoreModel.
  name.resize(name.size() - 4);

  // Slot 9 first holds a fresh default model that the restore overwrites.
  selectModel(9);
  ASSERT_EQ(eeRestoreModel(9, name.c_str()), nullptr);
  EXPECT_EQ(headerName(9), "Saved");
  EXPECT_EQ(readRecord(FILE_MODEL(9), sizeof(ModelData)), model);

  // A failed restore into an occupied slot leaves the table as the slot is.
  EXPECT_STREQ(eeRestoreModel(9, "missing"), "SD card error");
  EXPECT_EQ(headerName(9), "Saved");
  // Slot 60 is refused before anything is read.
  EXPECT_STREQ(eeRestoreModel(60, name.c_str()), "Incompatible");
}

TEST_F(StorageBackupTest, WholeImageBackupWithoutTheRunningFlag)
{
  g_eeGeneral.unexpectedShutdown = 1;
  storageDirty(EE_GENERAL);
  storageCheck(true);
  // The backup leaves the flag set both in memory and in the stored settings.
  ASSERT_EQ(eepromBackup(), nullptr);
  EXPECT_EQ(g_eeGeneral.unexpectedShutdown, 1);
  EXPECT_EQ(readRecord(FILE_GENERAL, sizeof(RadioData)), bytesOf(g_eeGeneral));

  std::string name = lastFileIn("/EEPROM");
  // The copy's name starts with "eeprom-" and it has the full image size.
  ASSERT_EQ(name.rfind("eeprom-", 0), 0u) << name;
  std::string copy = readHostFile(card.path() + "/EEPROM/" + name);
  ASSERT_EQ(copy.size(), 32768u);

  // The copy is an image of its own: it starts with the flag cleared and the same model.
  Bytes model = bytesOf(g_model);
  // Pointing image at the copy makes start() open the copy instead of the radio's image.
  image = card.path() + "/EEPROM/" + name;
  ASSERT_TRUE(start());
  EXPECT_EQ(g_eeGeneral.unexpectedShutdown, 0);
  EXPECT_EQ(bytesOf(g_model), model);
}

TEST_F(StorageBackupTest, WholeImageBackupReportsACardError)
{
  // A plain file named EEPROM takes the place the backup directory needs.
  ASSERT_TRUE(writeHostFile(card.path() + "/EEPROM", "a file in the way"));
  warningText = nullptr;
  EXPECT_NE(eepromBackup(), nullptr);
  EXPECT_NE(warningText, nullptr);
  // The flag reads 1 after start() here, and a failed backup leaves it so.
  EXPECT_EQ(g_eeGeneral.unexpectedShutdown, 1);
}
