// One tag of a compact compound index file: its header, its B-tree and the operations on
// them (navigation, seek, key ranges, insert and delete with splits). The bulk build lives
// in cdxbuild.cpp. The directory of a file is a tag too: its keys are the tag names and
// its record numbers the offsets of the tag headers.
//
// Invariants of the tree (kept by insert and delete, relied on by every descent):
//   (1) keys ascend through a node and from a leaf to its right sibling, equal keys by
//       record number;
//   (2) an interior entry's key and record number are not below any entry of its child,
//       and are below every entry of the following children (deleting a leaf's last
//       key may leave its entry above the highest key of the child, never below);
//   (3) leaves may be empty after deletes; every walk passes over empty leaves.
//
// Tags written by other programs: a tag whose key this engine cannot evaluate or whose
// collation is not the machine order is kept with the reason (Problem) and refuses every
// operation with it, so that the file's other tags stay usable. Keys over fields that may
// be null (Visual FoxPro) lead with a marker byte, 0x00 for null and 0x80 for a value;
// such a tag is recognised by a key length one above the expression's.
//
// Node cache: on a file opened exclusively nobody else writes the tag's blocks, so decoded
// nodes are kept after they leave the path (the most recently used ones, up to
// kCachedNodes) and the next descent takes them instead of reading and decoding the block
// again. A node is in the cache or on the path, never both. An insert also leaves its path
// in memory (its changed nodes pending there) and the next descent keeps the part it would
// go through again (KeptLevels); splits, flushes and every write of pending nodes release
// it. A shared file is read from disk every time, since another handle may change it.
//
// Pending nodes: on a file opened exclusively a changed node is not written when it leaves
// the path but goes to the cache marked pending, with the record count its leaf layout is
// chosen for (the count when it changed, so that the bytes are those an immediate write
// would have given). Pending nodes are written by WritePending (the file's flush and
// close, a write journal starting, the tag going), leaves first, then the levels above,
// then the tag header, whose root a split may have moved; and when one drops out of the
// cache: then it is written at once and the others when the path is next released, so
// that the tree on disk is whole again after the update. Nothing is kept back on a shared file or while a write journal is active:
// there every change is written at once, so that other handles see it and a rollback takes
// back exactly the journal's writes.
#pragma once

#include <array>
#include <cstdint>
#include <list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "dbf/cdxlayout.h"
#include "dbf/indexnode.h"
#include "dbf/indexsource.h"
#include "dbf/indextag.h"

namespace hb {

class TCdxFile;
class TCdxSorter;

class TCdxTag : public TIndexTag {
 public:
  // Decoded nodes kept per tag of a file opened exclusively: the upper levels and the
  // leaves where keys are being added, at most about 1.5 MB a tag.
  static constexpr size_t kCachedNodes = 512;

  // A tag whose header lies at headerOffset; ReadHeader or a build fills it in.
  TCdxTag(TCdxFile& file, std::string name, uint32_t headerOffset, bool directory = false);
  ~TCdxTag() override;

  // TIndexTag
  const std::string& Name() const override { return name_; }
  const std::string& KeyExpression() const override { return header_.KeyExpression; }
  const std::string& ForExpression() const override { return header_.ForExpression; }
  bool Unique() const override { return header_.Unique(); }
  bool Descending() const override { return header_.Descending; }
  TIndexKeyType KeyType() const override { return type_; }
  int KeyLength() const override { return header_.KeyLength; }
  uint32_t First() override;
  uint32_t Last() override;
  uint32_t Next() override;
  uint32_t Prev() override;
  uint32_t Seek(const TIndexKeyData& key, bool partial) override;
  bool FindKey(const TIndexKeyData& key) override;
  void SetRange(const TIndexKeyData& low, const TIndexKeyData& high, bool partialHigh) override;
  void ClearRange() override;
  bool HasRange() const override { return rangeSet_; }
  bool Bof() const override { return bof_; }
  bool Eof() const override { return eof_; }
  uint32_t RecNo() const override { return onKey_ ? current_.RecNo : 0; }
  const TIndexKeyData& CurrentKey() const override { return current_; }
  void ReleasePath() override;

  uint32_t HeaderOffset() const { return headerOffset_; }
  void SetHeaderOffset(uint32_t offset) { headerOffset_ = offset; }
  // Adds one to the header's change counter and writes the header.
  void AddToCounter(uint32_t start);
  // Sets the change counter in memory only; WriteHeader stores it.
  void SetCounter(uint32_t counter) { header_.Counter = counter; }
  const TCdxTagHeader& Header() const { return header_; }
  bool IsDirectory() const { return directory_; }

  // Reads and checks the header; raises "Index file %s is corrupted" when invalid.
  void ReadHeader();
  void WriteHeader();

  // Compiles the expressions against the key source and fixes the key type by evaluating
  // the key expression on the current record.
  void Bind();
  // Bind for a tag read from a file: a tag that this engine cannot use (a key it cannot
  // evaluate, a collation other than the machine order) is not bound but keeps the
  // reason, which every operation on it then raises; the other tags stay usable.
  void BindOrMarkUnusable();
  // Why the tag cannot be used; empty when it can.
  const std::string& Problem() const { return problem_; }
  // Raises Problem() when there is one.
  void CheckUsable() const;
  // True when the keys carry the leading null marker of fields that may be null.
  bool NullMarker() const { return nullMarker_; }

  // Settings of a new tag; Build writes the header and the tree.
  void Define(const std::string& keyExpr, const std::string& forExpr, bool unique, bool descending);
  // Key type and length from the key expression on the current record (after Bind).
  void FixKeyFormat();
  // Bulk build from every record of the table (cdxbuild.cpp).
  void Build();
  // The same in steps, so that several tags take their keys from one pass over the
  // records: a sorter for the tag, the key of the record loaded for the build added to it,
  // and the tree written from the sorted keys.
  std::unique_ptr<TCdxSorter> MakeSorter(uint32_t recordCount) const;
  void AddRecordKey(TCdxSorter& sorter, uint32_t recNo);
  void BuildFrom(TCdxSorter& sorter);
  // An empty directory: header and empty root leaf.
  void BuildEmptyDirectory();

  // The key of the current record (or its before-image); none when the FOR expression
  // does not hold.
  std::optional<TIndexKeyData> RecordKey(uint32_t recNo, bool beforeImage);

  // Tree updates; each returns whether the tree changed. Insert refuses a key that a
  // unique tag holds already.
  bool Insert(const TIndexKeyData& key);
  bool Insert(TIndexKeyData&& key);
  bool Delete(const TIndexKeyData& key);
  bool UpdateAfterAppend(uint32_t recNo);
  bool UpdateAfterRewrite(uint32_t recNo);

  // Writes the pending nodes and the tag header when its write was kept back.
  void WritePending();
  // Whether changes are kept back (file opened exclusively, no write journal active).
  bool Deferring() const;

  // Every entry in tree order (directory reading, checks).
  std::vector<TIndexKeyData> AllKeys();

 private:
  // Decoded nodes by block offset, least recently used dropped first. A node goes in and
  // out whole (its image, whether it is pending and the record count of its layout), so
  // that taking a node for the path and putting it back allocates nothing: the list
  // elements of taken nodes are kept for the next Put, and the offsets are found through
  // an open-addressing table of fixed size.
  struct TCached {
    uint32_t Offset = 0;
    std::unique_ptr<TIndexNode> Node;
  };
  class TNodeCache {
   public:
    TNodeCache();
    // The node at offset, taken out of the cache; null when it is not there.
    std::unique_ptr<TIndexNode> Take(uint32_t offset);
    // The node Put would drop to make room for offset; null when none.
    TIndexNode* Victim(uint32_t offset);
    void Put(std::unique_ptr<TIndexNode> node);
    void Clear();
    // Drops the nodes that are not pending.
    void ClearWritten();
    std::list<TCached>& Items() { return items_; }

   private:
    using TItem = std::list<TCached>::iterator;
    // Four slots per cached node, so that probe runs stay short; offset 0 (the file
    // header, never a node) marks a free slot.
    static constexpr size_t kIndexSlots = 4 * kCachedNodes;
    struct TSlot {
      uint32_t Offset = 0;
      TItem Item;
    };
    size_t Home(uint32_t offset) const;
    TSlot* Find(uint32_t offset);
    void Insert(uint32_t offset, TItem item);
    void Erase(TSlot* slot);

    std::list<TCached> items_;  // most recently used first
    std::list<TCached> spare_;
    std::vector<TSlot> index_;
    size_t size_ = 0;
  };
  enum class TPos { None, BeforeFirst, On, AfterLast };
  using TPred = bool (*)(const TCdxEntry&, const TIndexKeyData&, bool);

  char Fill() const { return KeyFill(type_); }
  TIndexNode* Leaf() { return path_.empty() ? nullptr : path_.back().get(); }
  std::unique_ptr<TIndexNode> ReadNode(uint32_t offset, int level);
  void Release(std::unique_ptr<TIndexNode>& node);
  void Store(uint32_t offset, TCdxNodeImage&& image);
  void PutCached(std::unique_ptr<TIndexNode> node);
  uint64_t RecordLimit();
  bool Caching() const;
  void DropCache();
  bool InsertKey(TIndexKeyData& key);
  bool DeleteKey(const TIndexKeyData& key);
  void WriteImage(uint32_t offset, const TCdxNodeImage& image, uint64_t limit);
  void CountLeaf(TCdxNodeImage& image) const;
  TCdxLeafLayout LayoutFor(const std::vector<TCdxEntry>& entries, int keyBytes, int* bytes,
                           uint64_t limit);
  TCdxLeafLayout LayoutFor(int n, uint64_t maxRec, int keyBytes, int* bytes, uint64_t limit);
  TCdxLeafLayout UpdateLayout(uint64_t maxRecNo);
  bool Fits(TIndexNode& node);
  int StoredAt(const std::vector<TCdxEntry>& entries, int i) const;
  int KeyBytesAround(const std::vector<TCdxEntry>& entries, int at) const;
  int KeyBytesBridged(const std::vector<TCdxEntry>& entries, int at) const;
  void PushChild(uint32_t offset);
  void LoadRoot();
  size_t KeptLevels(TPred pred, const TIndexKeyData& target, bool partial) const;
  void KeepPath();
  void Descend(TPred pred, const TIndexKeyData& target, bool partial, bool normalize);
  void TruncatePath(size_t keep);
  void DescendEdge(bool leftmost);
  bool AdvanceLeaf();
  bool RetreatLeaf();
  void TakeCurrent();
  bool Reposition();
  bool StandsOn(const TIndexKeyData& key) const;
  void CheckStep(const TIndexKeyData& from, bool forward);
  bool TreeFirst();
  bool TreeLast();
  bool TreeNext();
  bool TreePrev();
  bool AboveHigh(const std::string& key) const;
  bool BelowLow(const std::string& key) const;
  uint32_t Result(bool on);
  void SplitNode(int level);
  void RaiseCorrupt(int64_t offset, const std::string& what);
  TIndexKeyData Encode(TIndexValue&& value, uint32_t recNo);
  TIndexKeyData EncodePlain(TIndexValue&& value, uint32_t recNo);
  std::string CollationProblem() const;
  // A search key as the tree holds it: without trailing fill, with the null marker.
  std::string SearchKey(const TIndexKeyData& key) const;

  TCdxFile& file_;
  std::string name_;
  uint32_t headerOffset_;
  bool directory_;
  TCdxTagHeader header_;
  TIndexKeyType type_ = TIndexKeyType::Character;
  std::unique_ptr<TIndexExpression> keyExpr_;
  std::unique_ptr<TIndexExpression> forExpr_;

  std::vector<std::unique_ptr<TIndexNode>> path_;
  // Whether each node of the path is the child its parent's current entry leads to (a
  // split may break that), and whether the path's leaf entry is the position (pos_,
  // current_), which it is not after an insert kept the path where the key went.
  bool pathWhole_ = false;
  bool pathAtPos_ = false;
  TNodeCache cache_;
  // UpdateLayout's layouts by bit count of the record number (bit b of layoutKnown_ set
  // when layouts_[b] is), for the key length they were made for.
  std::array<TCdxLeafLayout, 64> layouts_{};
  uint64_t layoutKnown_ = 0;
  std::vector<int> splitCounts_;  // SplitNode's running sums of stored key bytes
  int layoutKeyLength_ = -1;
  bool headerPending_ = false;  // the header's root changed and is not yet written
  bool spill_ = false;          // a pending node was written to make room (PutCached)
  uint32_t cacheEpoch_ = 0;  // nodes read before the last DropCache stay out of the cache
  TPos pos_ = TPos::None;
  bool onKey_ = false;
  bool bof_ = false;
  bool eof_ = false;
  TIndexKeyData current_;
  TIndexKeyData saved_;  // the position kept around an insert or delete

  std::string problem_;      // why the tag cannot be used (BindOrMarkUnusable)
  bool nullMarker_ = false;  // keys lead with 0x00 (null) or 0x80 (a value)

  bool flip_ = false;  // First works as Last
  bool rangeSet_ = false;
  bool partialHigh_ = false;
  std::string low_, high_;

 public:
  // Visits the record number of every entry in the tag's own order (descending tags
  // backward through the tree), as First and Next would give them, without keeping keys:
  // leaves are read in blocks of kWalkReadBytes and their keys decoded into one reused
  // buffer, no string per key. Finds what First and Next find on the way and raises
  // the same "Index file %s is corrupted" for it: a node outside the file or unreadable, a
  // tree deeper than the limit, keys that do not ascend from entry to entry. A key range
  // is not applied. visit returns false to stop. The tag's position is undefined
  // afterwards (the next navigation starts from the root).
  static constexpr size_t kWalkReadBytes = 65536;
  void WalkRecordNumbers(const std::function<bool(uint32_t recNo)>& visit);
};

}  // namespace hb
