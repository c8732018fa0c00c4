/*
 * Keeps a small block-chained file system on the EEPROM and stores records in it with a run-length
 * code. The header eeFs at address 0 holds the free list head and a directory entry per file
 * (start block, size, type); every block begins with a two-byte link, and its data bytes follow. A
 * record is written into the temporary file FILE_TMP and only then traded with its target's
 * directory entry, so the target keeps its old record until the last steps. Each device write is
 * one step of a state machine, run to the end in sync mode or one step per eepromWriteProcess
 * call. theFile is shared by readers and the writer, so callers flush first.
 */
#include "storage/eeprom_rlc.h"

#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "datastructs.h"
#include "debug.h"
#include "eeprom_driver.h"
#include "gui/common/stdlcd/menus.h"
#include "gui/common/stdlcd/popups.h"
#include "sdcard.h"
#include "strhelpers.h"
#include "storage/storage.h"

const char STR_EEPROMOVERFLOW[] = "EEPROM overflow";
const char STR_INCOMPATIBLE[] = "Incompatible";
const char STR_EEPROM_REPAIRED[] = "EEPROM repaired";

EeFs eeFs;
uint16_t freeBlocks = 0;
uint8_t s_sync_write = false;
uint8_t s_write_err = ERR_NONE;
RlcFile theFile;

// m_write_step: block-link steps in the low nibble, record steps in the high nibble.
#define WRITE_FIRST_LINK 0x01
#define WRITE_NEXT_LINK_1 0x02
#define WRITE_NEXT_LINK_2 0x03
#define WRITE_START_STEP 0x10
#define WRITE_FREE_UNUSED_BLOCKS_STEP1 0x20
#define WRITE_FREE_UNUSED_BLOCKS_STEP2 0x30
#define WRITE_FINAL_DIRENT_STEP 0x40
#define WRITE_TMP_DIRENT_STEP 0x50

// Blocks are numbered from FIRSTBLK and sit after RESV reserved bytes: block FIRSTBLK + 2 starts
// at RESV + 2 * BS.
static inline uint32_t blockAddress(uint16_t blk)
{
  return RESV + (uint32_t)(blk - FIRSTBLK) * BS;
}

// Links and start blocks use 0 for "no block", and the loops here take 0 as the end of a chain.
static inline bool isValidBlock(uint16_t blk)
{
  return blk >= FIRSTBLK && blk < BLOCKS;
}

static void deviceWrite(const void *buf, uint32_t address, uint32_t size)
{
  eepromWriteBlock(const_cast<uint8_t *>(static_cast<const uint8_t *>(buf)), address, size);
}

static uint8_t EeFsRead(uint16_t blk, uint8_t ofs)
{
  uint8_t byte = 0;
  eepromReadBlock(&byte, blockAddress(blk) + ofs, 1);
  return byte;
}

// Link bytes are stored low byte first.
static uint16_t EeFsGetLink(uint16_t blk)
{
  uint8_t link[2] = {};
  eepromReadBlock(link, blockAddress(blk), 2);
  return (uint16_t)(link[0] | (link[1] << 8));
}

// A link that names no block (damage found after the check) ends the chain.
static uint16_t EeFsGetValidLink(uint16_t blk)
{
  uint16_t link = EeFsGetLink(blk);
  return isValidBlock(link) ? link : 0;
}

static void EeFsSetLink(uint16_t blk, uint16_t val)
{
  uint8_t link[2] = {(uint8_t)val, (uint8_t)(val >> 8)};
  deviceWrite(link, blockAddress(blk), 2);
}

static uint8_t EeFsGetDat(uint16_t blk, uint8_t ofs)
{
  return EeFsRead(blk, ofs + 2);
}

static void EeFsSetDat(uint16_t blk, uint8_t ofs, const uint8_t *buf, uint8_t len)
{
  deviceWrite(buf, blockAddress(blk) + 2 + ofs, len);
}

// The header mirrors the device from address 0, so one field or entry goes out at its own offset
// without rewriting the rest.
static void EeFsFlushFreelist()
{
  deviceWrite(&eeFs.freeList, offsetof(EeFs, freeList), sizeof(eeFs.freeList));
}

static void EeFsFlushDirEnt(uint8_t i_fileId)
{
  deviceWrite(&eeFs.files[i_fileId], offsetof(EeFs, files) + sizeof(DirEnt) * i_fileId, sizeof(DirEnt));
}

static void EeFsFlush()
{
  deviceWrite(&eeFs, 0, sizeof(eeFs));
}

// Gives a whole chain back to the free list.
static void EeFsFree(uint16_t blk)
{
  // The walk counts each block of the chain and stops after BLOCKS steps even on a looped chain.
  // The tail is then linked to the old free head and the chain becomes the new head. Example:
  // chain 5 to 9 freed with free head 12: block 9 links to 12, the head becomes 5, freeBlocks
  // grows by 2.
  uint16_t i = blk;
  freeBlocks++;
  for (int n = 0; n < BLOCKS; n++) {
    uint16_t next = EeFsGetValidLink(i);
    if (!next) break;
    i = next;
    freeBlocks++;
  }
  EeFsSetLink(i, eeFs.freeList);
  eeFs.freeList = blk;
  EeFsFlushFreelist();
}

uint16_t EeFsGetFree()
{
  // Free data bytes plus the temporary file's size, less the current model's stored size, clamped
  // to 0 to 0xFFFF.
  int32_t ret = (int32_t)freeBlocks * BLOCK_DATA;
  ret += eeFs.files[FILE_TMP].size;
  int currModel = g_eeGeneral.currModel;
  if (currModel >= 0 && currModel < MAX_MODELS) ret -= eeFs.files[FILE_MODEL(currModel)].size;
  return ret > 0 ? (uint16_t)min_<int32_t>(ret, 0xFFFF) : 0;
}

static uint16_t chainStart(uint8_t chain)
{
  // Index MAXFILES stands for the free list, so the check treats it as one more chain, walked
  // last.
  return chain == MAXFILES ? eeFs.freeList : eeFs.files[chain].startBlk;
}

static void setChainStart(uint8_t chain, uint16_t blk)
{
  if (chain == MAXFILES)
    eeFs.freeList = blk;
  else
    eeFs.files[chain].startBlk = blk;
}

uint8_t eepromCheck()
{
  // Marks each block with the chain that reaches it first. A chain that leaves the valid range or
  // reaches an owned block is cut at its last good block; blocks no chain reaches then go onto the
  // free list and freeBlocks is counted anew. Returns the number of damaged files.
  s_sync_write = true;
  uint8_t owner[BLOCKS] = {};  // 0 = lost, else chain index + 1
  uint8_t damaged = 0;
  uint16_t freeListBlocks = 0;

  for (uint8_t chain = 0; chain <= MAXFILES; chain++) {
    uint16_t lastBlk = 0;
    uint16_t count = 0;
    // The raw link is used, not the checked one, so a bad link is seen and cut here.
    for (uint16_t blk = chainStart(chain); blk; blk = EeFsGetLink(blk)) {
      if (!isValidBlock(blk) || owner[blk]) {
        TRACE("eepromCheck: chain %d cut at block %d", chain, blk);
        if (lastBlk) {
          EeFsSetLink(lastBlk, 0);
        }
        else {
          // A cut at the start changes the header, so the whole header is written; a cut further
          // on needs only the link of the last good block.
          setChainStart(chain, 0);
          EeFsFlush();
        }
        // Cuts of the temporary file or the free list follow from an interrupted write and lose nothing.
        if (chain < FILE_TMP) damaged++;
        break;
      }
      owner[blk] = chain + 1;
      lastBlk = blk;
      count++;
    }
    if (chain == MAXFILES) freeListBlocks = count;
    else if (chain < FILE_TMP && eeFs.files[chain].size > count * BLOCK_DATA && eeFs.files[chain].startBlk) {
      TRACE("eepromCheck: file %d holds %d of its %d bytes", chain, count * BLOCK_DATA, eeFs.files[chain].size);
      damaged++;
    }
  }

  freeBlocks = freeListBlocks;
  uint16_t lost = 0;
  // Each unowned block is pushed on the free list head, and the head is written each time.
  for (uint16_t blk = FIRSTBLK; blk < BLOCKS; blk++) {
    if (!owner[blk]) {
      freeBlocks++;
      lost++;
      EeFsSetLink(blk, eeFs.freeList);
      eeFs.freeList = blk;
      EeFsFlushFreelist();
    }
  }
  if (lost) TRACE("eepromCheck: %d lost blocks freed", lost);
  s_sync_write = false;

  if (damaged) POPUP_WARNING(STR_EEPROM_REPAIRED);
  return damaged;
}

bool eepromOpen()
{
  // A version or size mismatch rejects the image before any chain is trusted; a repaired image
  // still counts as open.
  eepromReadBlock((uint8_t *)&eeFs, 0, sizeof(eeFs));
  bool ok = true;
  if (eeFs.version != EEFS_VERS) {
    TRACE("bad eeFs.version (%d instead of %d)", eeFs.version, EEFS_VERS);
    ok = false;
  }
  if (eeFs.mySize != sizeof(eeFs)) {
    TRACE("bad eeFs.mySize (%d instead of %d)", eeFs.mySize, (int)sizeof(eeFs));
    ok = false;
  }
  if (!ok) return false;
  eepromCheck();
  return true;
}

void storageFormat()
{
  s_sync_write = true;
  uint8_t zero = 0;
  // Writing the last byte first makes a file-backed image reach its full size at once.
  deviceWrite(&zero, EESIZE - 1, 1);  // a file-backed image gets its full size at once
  memset(&eeFs, 0, sizeof(eeFs));
  eeFs.version = EEFS_VERS;
  eeFs.mySize = sizeof(eeFs);
  eeFs.bs = BS;
  // Every block links to the next, so the free list holds all blocks in order and the directory is
  // empty.
  for (uint16_t i = FIRSTBLK; i < BLOCKS - 1; i++) EeFsSetLink(i, i + 1);
  EeFsSetLink(BLOCKS - 1, 0);
  eeFs.freeList = FIRSTBLK;
  freeBlocks = BLOCKS - 1;
  EeFsFlush();
  s_sync_write = false;
}

bool EFile::exists(uint8_t i_fileId)
{
  return i_fileId < MAXFILES && eeFs.files[i_fileId].startBlk;
}

void EFile::swap(uint8_t i_fileId1, uint8_t i_fileId2)
{
  // Out-of-range or equal ids change nothing.
  if (i_fileId1 >= MAXFILES || i_fileId2 >= MAXFILES || i_fileId1 == i_fileId2) return;
  DirEnt tmp = eeFs.files[i_fileId1];
  eeFs.files[i_fileId1] = eeFs.files[i_fileId2];
  eeFs.files[i_fileId2] = tmp;
  // Both entries go out in one device write: written one by one, an interruption between them
  // would leave two entries on one chain and the check would drop one of the two files.
  uint8_t lo = min_(i_fileId1, i_fileId2), hi = max_(i_fileId1, i_fileId2);
  s_sync_write = true;
  // The range lo to hi also rewrites the entries between with their current values.
  deviceWrite(&eeFs.files[lo], offsetof(EeFs, files) + sizeof(DirEnt) * lo, sizeof(DirEnt) * (hi - lo + 1));
  s_sync_write = false;
}

void EFile::rm(uint8_t i_fileId)
{
  if (i_fileId >= MAXFILES) return;
  uint16_t i = eeFs.files[i_fileId].startBlk;
  // The entry is cleared on the device before the chain is freed; an interruption between leaves
  // blocks no chain owns, which eepromCheck returns to the free list.
  memset(&eeFs.files[i_fileId], 0, sizeof(DirEnt));
  s_sync_write = true;
  EeFsFlushDirEnt(i_fileId);
  if (isValidBlock(i)) EeFsFree(i);
  s_sync_write = false;
}

void EFile::openRd(uint8_t i_fileId)
{
  m_fileId = i_fileId;
  m_pos = 0;
  m_currBlk = i_fileId < MAXFILES ? eeFs.files[i_fileId].startBlk : 0;
  // A bad start block reads as an empty file. Opening for reading also clears the last write
  // error.
  if (!isValidBlock(m_currBlk)) m_currBlk = 0;
  m_ofs = 0;
  s_write_err = ERR_NONE;
}

// The directory size bounds the read, not the chain: size 100 at position 90 with 20 asked gives
// 10. A chain that ends early gives fewer bytes, and m_pos grows only by what was read.
uint8_t EFile::read(uint8_t *buf, uint8_t i_len)
{
  if (m_fileId >= MAXFILES) return 0;
  uint16_t size = eeFs.files[m_fileId].size;
  if (m_pos >= size) return 0;
  if (i_len > size - m_pos) i_len = (uint8_t)(size - m_pos);
  uint8_t i;
  for (i = 0; i < i_len; i++) {
    if (!m_currBlk) break;
    buf[i] = EeFsGetDat(m_currBlk, m_ofs++);
    if (m_ofs >= BLOCK_DATA) {
      m_ofs = 0;
      m_currBlk = EeFsGetValidLink(m_currBlk);
    }
  }
  m_pos += i;
  return i;
}

void RlcFile::openRlc(uint8_t i_fileId)
{
  EFile::openRd(i_fileId);
  // Clears pending zeros and literals so decoding starts with the first control byte.
  m_zeroes = 0;
  m_bRlc = 0;
}

// Control bytes 0x01 to 0x3F give that many literal bytes; 0x40 plus n gives n zeros; 0x80 plus
// zeros times 16 plus n gives up to 7 zeros, then up to 15 literals. Example: 0xA3 gives two
// zeros, then three literals. Decoder state lasts between calls, so a record can be read in
// pieces.
uint16_t RlcFile::readRlc(uint8_t *buf, uint16_t i_len)
{
  uint16_t i = 0;
  while (true) {
    uint16_t ln = min_<uint16_t>(m_zeroes, i_len - i);
    memset(&buf[i], 0, ln);
    i += ln;
    m_zeroes -= ln;
    // Zeros left over mean buf is full; they come first in the next call.
    if (m_zeroes) break;

    ln = min_<uint16_t>(m_bRlc, i_len - i);
    uint8_t lr = read(&buf[i], (uint8_t)ln);
    i += lr;
    m_bRlc -= lr;
    if (m_bRlc) break;

    // End of the stored file ends the record.
    if (read(&m_bRlc, 1) != 1) break;
    if (m_bRlc == 0x00 || m_bRlc == 0x80) {
      // Never written: the stream is damaged, so it ends here.
      TRACE("readRlc: bad control byte %02X in file %d at %d", m_bRlc, m_fileId, m_pos - 1);
      m_bRlc = 0;
      // Clearing the block also stops later reads of this file.
      m_currBlk = 0;
      break;
    }
    if (m_bRlc & 0x80) {
      m_zeroes = (m_bRlc >> 4) & 0x07;
      m_bRlc &= 0x0F;
    }
    else if (m_bRlc & 0x40) {
      m_zeroes = m_bRlc & 0x3F;
      m_bRlc = 0;
    }
  }
  return i;
}

void RlcFile::create(uint8_t i_fileId, uint8_t typ, uint8_t sync_write)
{
  // The temporary file's old chain is reused from its start. m_fileId is then set to the target so
  // the final step knows where the record goes.
  openRd(FILE_TMP);
  eeFs.files[FILE_TMP].typ = typ;
  eeFs.files[FILE_TMP].size = 0;
  m_fileId = i_fileId;
  s_sync_write = sync_write;
}

void RlcFile::write1(uint8_t b)
{
  // The byte lives in a member because background steps use m_write_buf after write1 returns.
  m_write1_byte = b;
  write(&m_write1_byte, 1);
}

void RlcFile::write(const uint8_t *buf, uint8_t i_len)
{
  // In sync mode this runs until every byte is written or an error is set; otherwise one step is
  // done and eepromWriteProcess does the rest.
  m_write_len = i_len;
  m_write_buf = buf;
  do {
    nextWriteStep();
  } while (s_sync_write && m_write_len && !s_write_err);
}

void RlcFile::nextWriteStep()
{
  // Each call does at most one device write. An empty temporary file takes its first block from
  // the free list; if the list is empty, m_currBlk stays 0 and the data loop sets ERR_FULL.
  if (!m_currBlk && m_pos == 0) {
    eeFs.files[FILE_TMP].startBlk = m_currBlk = eeFs.freeList;
    if (m_currBlk) {
      freeBlocks--;
      eeFs.freeList = EeFsGetLink(m_currBlk);
      m_write_step |= WRITE_FIRST_LINK;
      EeFsFlushFreelist();
      return;
    }
  }

  if ((m_write_step & 0x0F) == WRITE_FIRST_LINK) {
    m_write_step &= 0xF0;
    // The block taken from the free list still links to the next free block; clearing it makes it
    // the end of the temporary chain.
    EeFsSetLink(m_currBlk, 0);
    return;
  }

  while (m_write_len) {
    if (!m_currBlk) {
      s_write_err = ERR_FULL;
      break;
    }
    if (m_ofs >= BLOCK_DATA) {
      m_ofs = 0;
      // A reused chain supplies its next block; otherwise a block is added in three calls: link to
      // the free head, take that block and move the head, clear its link.
      uint16_t nextBlk = EeFsGetValidLink(m_currBlk);
      if (!nextBlk) {
        if (!eeFs.freeList) {
          s_write_err = ERR_FULL;
          break;
        }
        // The low nibble was 0, so adding 2 sets WRITE_NEXT_LINK_1. m_ofs is already 0, so the
        // next call goes straight to the switch below.
        m_write_step += WRITE_NEXT_LINK_1;
        EeFsSetLink(m_currBlk, eeFs.freeList);
        return;
      }
      m_currBlk = nextBlk;
    }
    switch (m_write_step & 0x0F) {
      case WRITE_NEXT_LINK_1:
        m_currBlk = eeFs.freeList;
        freeBlocks--;
        eeFs.freeList = EeFsGetLink(eeFs.freeList);
        m_write_step += 1;
        EeFsFlushFreelist();
        return;
      case WRITE_NEXT_LINK_2:
        m_write_step -= WRITE_NEXT_LINK_2;
        EeFsSetLink(m_currBlk, 0);
        return;
    }
    // At most the room left in the block and the bytes left to write.
    uint8_t n = min_<uint8_t>(BLOCK_DATA - m_ofs, m_write_len);
    if (m_pos + n > EEFS_MAX_FILE_SIZE) {
      // The directory could not tell the real size: refuse rather than store a cut record.
      TRACE("eeprom file %d: stored record would exceed %d bytes", m_fileId, EEFS_MAX_FILE_SIZE);
      s_write_err = ERR_TOO_BIG;
      break;
    }
    EeFsSetDat(m_currBlk, m_ofs, m_write_buf, n);
    m_write_buf += n;
    m_ofs += n;
    m_pos += n;
    m_write_len -= n;
    return;
  }

  // The error ends the record: the target's entry was never changed, so it keeps its old record.
  if (s_write_err) {
    POPUP_WARNING(STR_EEPROMOVERFLOW);
    m_write_step = 0;
    m_write_len = 0;
    m_cur_rlc_len = 0;
  }
  else if (!s_sync_write) {
    // In the background the end of a data write leads straight into the encoder's next step; in
    // sync mode the caller's loop drives it.
    nextRlcWriteStep();
  }
}

void RlcFile::nextRlcWriteStep()
{
  // Literals owed after a control byte go out before anything else is encoded.
  if (m_cur_rlc_len) {
    uint8_t len = m_cur_rlc_len;
    const uint8_t *literals = m_rlc_buf;
    m_rlc_buf += len;
    m_cur_rlc_len = 0;
    write(literals, len);
    return;
  }

  if (m_rlc_len) {
    // Scans alternating runs of zero and non-zero bytes. Zero runs of 8 or more, or at the end,
    // become 0x40 plus n; shorter ones ride on the next literal run, which is then capped at 15.
    // Example: 00 00 05 06 07 gives control 0xA3, then 05 06 07. Any run is capped at 63.
    uint8_t cnt = 1;
    uint8_t cnt0 = 0;
    bool run0 = m_rlc_buf[0] == 0;
    for (uint16_t i = 1;; i++) {
      bool atEnd = i == m_rlc_len;
      bool cur0 = !atEnd && m_rlc_buf[i] == 0;
      if (atEnd || cur0 != run0 || cnt == 0x3F || (cnt0 && cnt == 0x0F)) {
        if (run0) {
          if (cnt < 8 && !atEnd) {
            cnt0 = cnt;  // a short zero run rides on the following literals
          }
          else {
            // The zeros are consumed without storing any data byte.
            m_rlc_buf += cnt;
            m_rlc_len -= cnt;
            write1(0x40 | cnt);
            return;
          }
        }
        else {
          // Skips the folded zeros; the literals stay at m_rlc_buf for the next call.
          m_rlc_buf += cnt0;
          m_rlc_len -= cnt0 + cnt;
          m_cur_rlc_len = cnt;
          write1(cnt0 ? (uint8_t)(0x80 | (cnt0 << 4) | cnt) : cnt);
          return;
        }
        cnt = 0;
        run0 = cur0;
      }
      cnt++;
    }
  }

  // Once every byte is encoded, the record ends in steps: free the unused tail, write the target
  // entry, write the temporary entry.
  switch (m_write_step) {
    case WRITE_START_STEP: {
      // A reused chain may run past the last block written to.
      uint16_t fri = m_currBlk ? EeFsGetValidLink(m_currBlk) : 0;
      if (fri) {
        // The reused chain is longer than needed: its tail goes to the head of the free list.
        uint16_t prevFreeHead = eeFs.freeList;
        // The free head moves in memory and the tail's last link points to the old head; the next
        // steps cut the current block's link and then write the free head.
        eeFs.freeList = fri;
        freeBlocks++;
        for (int n = 0; n < BLOCKS; n++) {
          uint16_t next = EeFsGetValidLink(fri);
          if (!next) break;
          fri = next;
          freeBlocks++;
        }
        m_write_step = WRITE_FREE_UNUSED_BLOCKS_STEP1;
        EeFsSetLink(fri, prevFreeHead);
        return;
      }
      m_write_step = WRITE_FINAL_DIRENT_STEP;
      nextRlcWriteStep();
      return;
    }

    case WRITE_FREE_UNUSED_BLOCKS_STEP1:
      m_write_step = WRITE_FREE_UNUSED_BLOCKS_STEP2;
      EeFsSetLink(m_currBlk, 0);
      return;

    case WRITE_FREE_UNUSED_BLOCKS_STEP2:
      m_write_step = WRITE_FINAL_DIRENT_STEP;
      EeFsFlushFreelist();
      return;

    case WRITE_FINAL_DIRENT_STEP: {
      DirEnt &tmp = eeFs.files[FILE_TMP];
      DirEnt &target = eeFs.files[m_fileId];
      // The target takes the new chain and size; the temporary entry takes the target's old chain,
      // which becomes the next write's chain instead of being freed. The size is kept to 12 bits.
      uint16_t newStart = tmp.startBlk;
      tmp.startBlk = target.startBlk;
      tmp.size = target.size;
      target.startBlk = newStart;
      target.size = m_pos & 0x0FFF;
      target.typ = tmp.typ;
      m_write_step = WRITE_TMP_DIRENT_STEP;
      EeFsFlushDirEnt(m_fileId);
      return;
    }

    case WRITE_TMP_DIRENT_STEP:
      m_write_step = 0;
      EeFsFlushDirEnt(FILE_TMP);
      return;

    default:
      m_write_step = 0;
      return;
  }
}

void RlcFile::writeRlc(uint8_t i_fileId, uint8_t typ, const uint8_t *buf, uint16_t i_len, uint8_t sync_write)
{
  // FILE_TMP and the ids after it are refused.
  if (i_fileId >= FILE_TMP) return;
  if (isWriting()) flush();  // one write at a time: they share the temporary file
  create(i_fileId, typ, sync_write);
  m_write_step = WRITE_START_STEP;
  m_rlc_buf = buf;
  m_rlc_len = i_len;
  m_cur_rlc_len = 0;
  do {
    nextRlcWriteStep();
  } while (s_sync_write && m_write_step && !s_write_err);
}

void RlcFile::flush()
{
  while (!eepromIsTransferComplete()) usleep(1000);
  s_sync_write = true;
  while (m_write_len && !s_write_err) nextWriteStep();
  while (isWriting() && !s_write_err) nextRlcWriteStep();
  s_sync_write = false;
}

// Cuts the chain after the block in use and frees what hung behind it.
static void freeUnusedTail(uint16_t lastBlk)
{
  // Copy and restore write through write() without the record steps, so they cut and free the tail
  // themselves.
  uint16_t fri = lastBlk ? EeFsGetValidLink(lastBlk) : 0;
  if (!fri) return;
  EeFsSetLink(lastBlk, 0);
  EeFsFree(fri);
}

bool RlcFile::copy(uint8_t i_fileDst, uint8_t i_fileSrc)
{
  // Copies the source's stored bytes as they are, without decoding, into the temporary file, then
  // trades entries. On a write error it returns false and the target keeps its record.
  if (i_fileDst >= FILE_TMP || i_fileSrc >= FILE_TMP || !exists(i_fileSrc)) return false;
  EFile source;
  source.openRd(i_fileSrc);
  create(i_fileDst, FILE_TYP_MODEL, true);
  uint8_t buf[BLOCK_DATA];
  while (uint8_t len = source.read(buf, sizeof(buf))) {
    write(buf, len);
    if (write_errno() != 0) {
      s_sync_write = false;
      return false;
    }
  }
  freeUnusedTail(m_currBlk);
  // Set in memory before the swap, so the swap writes it with both entries.
  eeFs.files[FILE_TMP].size = m_pos;
  EFile::swap(m_fileId, FILE_TMP);
  s_sync_write = false;
  return true;
}

uint8_t write_errno()
{
  return s_write_err;
}

void eeFlush()
{
  theFile.flush();
}

bool eepromIsWriting()
{
  return theFile.isWriting();
}

void eepromWriteProcess()
{
  // One background step per call.
  theFile.nextWriteStep();
}

void getModelBackupFileName(char *path, uint8_t slot, const char name[12])
{
  // Trailing NULs are dropped and inner ones become '_'; an empty name gives MODEL plus slot + 1,
  // so slot 4 gives MODEL05. A date and the extension follow.
  char *p = path + sprintf(path, "%s/", MODELS_PATH);
  int len = 12;
  while (len > 0 && name[len - 1] == '\0') len--;
  for (int i = 0; i < len; i++) *p++ = name[i] ? name[i] : '_';
  if (len == 0) p += sprintf(p, "MODEL%02d", slot + 1);
  p = strAppendDate(p, false);
  strcpy(p, MODELS_EXT);
}

const char *eeBackupModel(uint8_t i_fileSrc)
{
  if (i_fileSrc >= MAX_MODELS) return STR_SDCARD_ERROR;
  if (const char *error = sdCheckAndCreateDirectory(MODELS_PATH)) return error;

  char name[12] = {};
  // The first 12 decoded bytes of the record are taken as the name.
  theFile.openRlc(FILE_MODEL(i_fileSrc));
  theFile.readRlc((uint8_t *)name, sizeof(name));
  char path[sizeof(MODELS_PATH) + 12 + 16];
  getModelBackupFileName(path, i_fileSrc, name);
  TRACE("SD-card backup filename=%s", path);

  FIL file;
  FRESULT result = f_open(&file, path, FA_OPEN_ALWAYS | FA_CREATE_ALWAYS | FA_WRITE);
  if (result != FR_OK) return SDCARD_ERROR(result);

  uint16_t size = eeFs.files[FILE_MODEL(i_fileSrc)].size;
  // Magic, the radio settings version, 'M' and the stored size low byte first; the rest of the
  // header stays zero. The stored bytes follow without decoding.
  uint8_t header[MODEL_BACKUP_HEADER_SIZE] = {'m', 'v', 'x', '3', g_eeGeneral.version, 'M',
                                              (uint8_t)size, (uint8_t)(size >> 8)};
  UINT written = 0;
  result = f_write(&file, header, sizeof(header), &written);
  if (result != FR_OK || written != sizeof(header)) {
    f_close(&file);
    return SDCARD_ERROR(result);
  }

  theFile.openRd(FILE_MODEL(i_fileSrc));
  uint8_t buf[MODEL_BACKUP_CHUNK];
  while (uint8_t len = theFile.read(buf, sizeof(buf))) {
    result = f_write(&file, buf, len, &written);
    if (result != FR_OK || written != len) {
      f_close(&file);
      return SDCARD_ERROR(result);
    }
  }
  f_close(&file);
  return nullptr;
}

const char *eeRestoreModelData(uint8_t i_fileDst, const char *model_name, uint8_t &version)
{
  if (i_fileDst >= MAX_MODELS) return STR_INCOMPATIBLE;
  char path[256];
  // The name is cut at 200 characters so the path fits.
  snprintf(path, sizeof(path), "%s/%.200s%s", MODELS_PATH, model_name, MODELS_EXT);

  FIL file;
  FRESULT result = f_open(&file, path, FA_OPEN_EXISTING | FA_READ);
  if (result != FR_OK) return SDCARD_ERROR(result);
  if (f_size(&file) < MODEL_BACKUP_HEADER_SIZE) {
    f_close(&file);
    return STR_INCOMPATIBLE;
  }
  uint8_t header[MODEL_BACKUP_HEADER_SIZE];
  UINT read = 0;
  result = f_read(&file, header, sizeof(header), &read);
  if (result != FR_OK || read != sizeof(header)) {
    f_close(&file);
    return SDCARD_ERROR(result);
  }
  // Only two version bytes are accepted, and the one found goes back to the caller for conversion.
  if (memcmp(header, "mvx3", 4) != 0 || (header[4] != 219 && header[4] != 220) || header[5] != 'M') {
    f_close(&file);
    return STR_INCOMPATIBLE;
  }
  version = header[4];

  // Removing first gives its blocks back for the copy.
  if (EFile::exists(FILE_MODEL(i_fileDst))) EFile::rm(FILE_MODEL(i_fileDst));

  theFile.create(FILE_MODEL(i_fileDst), FILE_TYP_MODEL, true);
  uint8_t buf[MODEL_BACKUP_CHUNK];
  do {
    // Reads until a short chunk; the header's size field is not used.
    result = f_read(&file, buf, sizeof(buf), &read);
    if (result != FR_OK) {
      s_sync_write = false;
      f_close(&file);
      return SDCARD_ERROR(result);
    }
    if (read) theFile.write(buf, (uint8_t)read);
    if (write_errno() != 0) {
      s_sync_write = false;
      f_close(&file);
      return STR_EEPROMOVERFLOW;
    }
  } while (read == sizeof(buf));

  freeUnusedTail(theFile.m_currBlk);
  eeFs.files[FILE_TMP].size = theFile.m_pos;
  EFile::swap(theFile.m_fileId, FILE_TMP);
  s_sync_write = false;
  f_close(&file);
  return nullptr;
}

void getEepromBackupFileName(char *path)
{
  char *p = path + sprintf(path, "%s/eeprom", EEPROMS_PATH);
  p = strAppendDate(p, true);
  strcpy(p, MODELS_EXT);
}

const char *eepromWriteImageFile(const char *path, BackupProgress progress)
{
  FIL file;
  FRESULT result = f_open(&file, path, FA_CREATE_ALWAYS | FA_WRITE);
  if (result != FR_OK) return SDCARD_ERROR(result);
  uint8_t buf[1024];
  // Copies the whole device in 1024-byte chunks. A progress callback that returns false stops the
  // copy, and the function still returns no error.
  for (uint32_t address = 0; address < EESIZE; address += sizeof(buf)) {
    eepromReadBlock(buf, address, sizeof(buf));
    UINT written = 0;
    result = f_write(&file, buf, sizeof(buf), &written);
    if (result != FR_OK || written != sizeof(buf)) {
      f_close(&file);
      return STR_SDCARD_ERROR;
    }
    if (progress && !progress(address + sizeof(buf), EESIZE)) break;
  }
  f_close(&file);
  return nullptr;
}

// ---------------------------------------------------------------------------
// Records. Every operation here shares theFile with the background writer, so each first
// finishes a write under way: a read or a slot change in the middle of one would break it.

void storageCheck(bool immediately)
{
  // With immediately, any write under way is finished and the dirty records are written at once;
  // otherwise the general record goes first and the model waits for a later call.
  if (immediately) eeFlush();

  if (storageDirtyMsk & EE_GENERAL) {
    TRACE("eeprom write general");
    // The bit is cleared before the write, so a change during the write marks it again.
    storageDirtyMsk &= (uint8_t)~EE_GENERAL;
    theFile.writeRlc(FILE_GENERAL, FILE_TYP_GENERAL, (const uint8_t *)&g_eeGeneral, sizeof(g_eeGeneral), immediately);
    // In the background the model follows once this write has finished.
    if (!immediately) return;
  }

  if (storageDirtyMsk & EE_MODEL) {
    TRACE("eeprom write model");
    storageDirtyMsk &= (uint8_t)~EE_MODEL;
    uint8_t slot = (uint8_t)g_eeGeneral.currModel;
    // An out-of-range slot drops the model write; its dirty bit is already cleared.
    if (slot >= MAX_MODELS) {
      TRACE("eeprom write model: no slot %d", g_eeGeneral.currModel);
      return;
    }
    // The list entry follows whatever edited the header (pages, scripts).
    modelHeaders[slot] = g_model.header;
    theFile.writeRlc(FILE_MODEL(slot), FILE_TYP_MODEL, (const uint8_t *)&g_model, sizeof(g_model), immediately);
  }
}

// Decodes from the record's start and returns the number of bytes produced.
static uint16_t readRecord(uint8_t fileId, void *buf, uint16_t size)
{
  eeFlush();
  theFile.openRlc(fileId);
  return theFile.readRlc((uint8_t *)buf, size);
}

uint16_t eeLoadGeneralSettingsData()
{
  eeFlush();
  memset(&g_eeGeneral, 0, sizeof(g_eeGeneral));
  // Bytes past a short record stay zero.
  return readRecord(FILE_GENERAL, &g_eeGeneral, sizeof(g_eeGeneral));
}

uint16_t eeLoadModelData(uint8_t index)
{
  eeFlush();  // the background writer encodes straight from g_model
  memset(&g_model, 0, sizeof(g_model));
  if (index >= MAX_MODELS) return 0;
  return readRecord(FILE_MODEL(index), &g_model, sizeof(g_model));
}

void eeLoadModelHeader(uint8_t id, ModelHeader *header)
{
  memset(header, 0, sizeof(ModelHeader));
  // Only the record's first sizeof(ModelHeader) decoded bytes are read; a missing file leaves the
  // header zeroed.
  if (id < MAX_MODELS) readRecord(FILE_MODEL(id), header, sizeof(ModelHeader));
}

void eeLoadModelName(uint8_t id, char *name)
{
  memset(name, 0, LEN_MODEL_NAME);
  if (id < MAX_MODELS) readRecord(FILE_MODEL(id), name, LEN_MODEL_NAME);
}

bool eeModelExists(uint8_t id)
{
  return id < MAX_MODELS && EFile::exists(FILE_MODEL(id));
}

bool eeCopyModel(uint8_t dst, uint8_t src)
{
  if (dst >= MAX_MODELS || src >= MAX_MODELS) return false;
  eeFlush();
  if (!theFile.copy(FILE_MODEL(dst), FILE_MODEL(src))) return false;
  // The header table follows the copy only when it succeeds.
  modelHeaders[dst] = modelHeaders[src];
  return true;
}

void eeSwapModels(uint8_t id1, uint8_t id2)
{
  if (id1 >= MAX_MODELS || id2 >= MAX_MODELS) return;
  eeFlush();
  // The directory entries trade places; no record data moves.
  EFile::swap(FILE_MODEL(id1), FILE_MODEL(id2));
  ModelHeader tmp = modelHeaders[id1];
  modelHeaders[id1] = modelHeaders[id2];
  modelHeaders[id2] = tmp;
}

void eeDeleteModel(uint8_t idx)
{
  if (idx >= MAX_MODELS) return;
  eeFlush();
  EFile::rm(FILE_MODEL(idx));
  memset(&modelHeaders[idx], 0, sizeof(ModelHeader));
}
