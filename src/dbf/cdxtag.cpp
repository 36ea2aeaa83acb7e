#include "dbf/cdxtag.h"

#include <algorithm>
#include <functional>

#include "dbf/cdxfile.h"
#include "dbf/indexerror.h"
#include "dbf/keysort.h"
#include "dbf/writejournal.h"

namespace hb {
namespace {

constexpr int kMaxDepth = 32;     // deeper paths can only come from a cycle in a damaged file
constexpr int kSplitBytes = 250;  // a leaf split moves the leading keys below this size

bool LowerKey(const TCdxEntry& e, const TIndexKeyData& t) {
  return CompareKeyBytes(e.Key, t.Key) >= 0;
}
bool LowerEntry(const TCdxEntry& e, const TIndexKeyData& t) {
  return CompareKeyEntries(e.Key, e.RecNo, t.Key, t.RecNo) >= 0;
}
// Above every key that matches the search key (in partial mode: that begins with it).
bool AboveMatches(const TCdxEntry& e, const TIndexKeyData& t, bool partial) {
  return CompareKeyBytes(e.Key, t.Key) > 0 && !(partial && KeyMatches(e.Key, t.Key, true));
}

// The marker byte that leads keys of a tag over fields that may be null.
constexpr char kNullKey = '\x00';
constexpr char kValueKey = '\x80';

}  // namespace

TCdxTag::TCdxTag(TCdxFile& file, std::string name, uint32_t headerOffset, bool directory)
    : file_(file), name_(std::move(name)), headerOffset_(headerOffset), directory_(directory) {
  if (directory_) {
    header_.KeyLength = kCdxDirKeyLength;
    header_.Options = kCdxOptDirectory;
  }
}

TCdxTag::~TCdxTag() {
  try {
    ReleasePath();
    WritePending();
  } catch (...) {
    // A node that cannot be written back while the file closes is lost with the handle.
  }
}

void TCdxTag::RaiseCorrupt(int64_t offset, const std::string& what) {
  RaiseIndexCorrupt(file_.Path(), offset, what);
}

// ---- header ---------------------------------------------------------------------------

void TCdxTag::ReadHeader() {
  int64_t size = file_.FileSize();
  if (headerOffset_ % kCdxBlock != 0 || headerOffset_ + kCdxHeaderSize > size)
    RaiseCorrupt(headerOffset_, "tag header outside the file");
  uint8_t buf[kCdxHeaderSize];
  file_.Storage().ReadAt(headerOffset_, buf, sizeof buf);
  std::string err = DecodeTagHeader(buf, size, header_);
  if (!err.empty()) RaiseCorrupt(headerOffset_, err);
  if (directory_ && header_.KeyLength != kCdxDirKeyLength)
    RaiseCorrupt(headerOffset_, "directory key length " + std::to_string(header_.KeyLength));
}

void TCdxTag::WriteHeader() {
  uint8_t buf[kCdxHeaderSize];
  if (!EncodeTagHeader(header_, buf))
    RaiseIndexError("Key expression too long for index file %s", {file_.Path()});
  file_.Storage().WriteAt(headerOffset_, buf, sizeof buf);
  headerPending_ = false;
}

void TCdxTag::AddToCounter(uint32_t start) {
  header_.Counter = start + 1;
  WriteHeader();
}

void TCdxTag::Define(const std::string& keyExpr, const std::string& forExpr, bool unique,
                     bool descending) {
  header_ = TCdxTagHeader();
  header_.Options = kCdxOptTag | (unique ? kCdxOptUnique : 0) | (forExpr.empty() ? 0 : kCdxOptFor);
  header_.Descending = descending;
  header_.KeyExpression = keyExpr;
  header_.ForExpression = forExpr;
  if (keyExpr.size() + forExpr.size() + 2 > 512)
    RaiseIndexError("Key expression too long for index file %s", {file_.Path()});
}

void TCdxTag::Bind() {
  if (directory_) return;
  TIndexKeySource* src = file_.Source();
  if (!src) return;
  keyExpr_ = src->Compile(header_.KeyExpression);
  forExpr_.reset();
  if (header_.HasFor() && !header_.ForExpression.empty())
    forExpr_ = src->Compile(header_.ForExpression);
  TIndexValue v = keyExpr_->Evaluate(false);
  int natural = 8;
  switch (v.Kind) {
    case TIndexValueKind::Text:
      type_ = TIndexKeyType::Character;
      natural = static_cast<int>(v.Text.size());
      break;
    case TIndexValueKind::Number:
      type_ = TIndexKeyType::Numeric;
      break;
    case TIndexValueKind::Date:
      type_ = TIndexKeyType::Date;
      break;
    default:
      RaiseIndexError("Index key %s must give a text, number or date", {header_.KeyExpression});
  }
  // Visual FoxPro puts a marker byte before the keys of fields that may be null, which
  // makes the stored key one byte longer than the expression's value.
  nullMarker_ = keyExpr_->UsesNullable() && header_.KeyLength == natural + 1;
}

std::string TCdxTag::CollationProblem() const {
  if (directory_) return {};
  std::string name = header_.CollationName;
  if (name.empty() && header_.Signature == 2) name = "GENERAL";
  if (name.empty() || name == "MACHINE") return {};
  return FormatIndexMessage("Index tag %s in %s: collation %s not supported",
                            {name_, file_.Path(), name});
}

void TCdxTag::BindOrMarkUnusable() {
  problem_ = CollationProblem();
  if (!problem_.empty()) return;
  try {
    Bind();
  } catch (const std::exception& e) {
    keyExpr_.reset();
    forExpr_.reset();
    problem_ = FormatIndexMessage("Index tag %s in %s cannot be used: %s",
                                  {name_, file_.Path(), e.what()});
  }
}

void TCdxTag::CheckUsable() const {
  if (!problem_.empty()) RaiseIndexError("%s", {problem_});
}

std::string TCdxTag::SearchKey(const TIndexKeyData& key) const {
  std::string k = TrimKey(key.Key, Fill());
  return nullMarker_ ? kValueKey + k : k;
}

void TCdxTag::FixKeyFormat() {
  Bind();
  if (forExpr_ && forExpr_->Evaluate(false).Kind != TIndexValueKind::Logical)
    RaiseIndexError("FOR expression must return boolean result");
  if (type_ == TIndexKeyType::Character) {
    int len = keyExpr_ ? static_cast<int>(keyExpr_->Evaluate(false).Text.size()) : 0;
    TCdxSorter check(len, false);  // raises for a length the build cannot sort
    header_.KeyLength = len;
  } else {
    header_.KeyLength = 8;
  }
}

// ---- keys of records ------------------------------------------------------------------

// The value is taken: its text becomes the key without a copy.
TIndexKeyData TCdxTag::Encode(TIndexValue&& v, uint32_t recNo) {
  TIndexKeyData k = EncodePlain(std::move(v), recNo);
  if (!nullMarker_) return k;
  std::string full = (v.Null ? kNullKey : kValueKey) + k.Key;
  if (static_cast<int>(full.size()) > header_.KeyLength) full.resize(header_.KeyLength);
  k.Key = TrimKey(std::move(full), Fill());
  return k;
}

TIndexKeyData TCdxTag::EncodePlain(TIndexValue&& v, uint32_t recNo) {
  switch (type_) {
    case TIndexKeyType::Character:
      if (v.Kind != TIndexValueKind::Text) break;
      return TIndexKeyData::FromText(std::move(v.Text), header_.KeyLength - (nullMarker_ ? 1 : 0),
                                     recNo);
    case TIndexKeyType::Numeric:
      if (v.Kind != TIndexValueKind::Number && v.Kind != TIndexValueKind::Date) break;
      return TIndexKeyData::FromNumber(v.Number, recNo);
    case TIndexKeyType::Date:
      if (v.Kind != TIndexValueKind::Number && v.Kind != TIndexValueKind::Date) break;
      return TIndexKeyData::FromDate(v.Number, recNo);
  }
  RaiseIndexError("Variant types mismatch for compare");
}

std::optional<TIndexKeyData> TCdxTag::RecordKey(uint32_t recNo, bool beforeImage) {
  CheckUsable();
  if (!keyExpr_) RaiseIndexError("Cannot find index tag %s", {name_});
  if (forExpr_) {
    TIndexValue f = forExpr_->Evaluate(beforeImage);
    if (f.Kind != TIndexValueKind::Logical)
      RaiseIndexError("FOR expression must return boolean result");
    if (!f.Logical) return std::nullopt;
  }
  return Encode(keyExpr_->Evaluate(beforeImage), recNo);
}

// ---- nodes ----------------------------------------------------------------------------

std::unique_ptr<TIndexNode> TCdxTag::ReadNode(uint32_t offset, int level) {
  if (level > kMaxDepth) RaiseCorrupt(offset, "tree deeper than " + std::to_string(kMaxDepth));
  int64_t size = file_.FileSize();
  if (offset < kCdxHeaderSize || offset % kCdxBlock != 0 || offset + kCdxBlock > size)
    RaiseCorrupt(offset, "node outside the file");
  if (Caching()) {
    if (std::unique_ptr<TIndexNode> node = cache_.Take(offset)) {
      // As it left the path (image, pending state, layout count); its place on the path
      // is new.
      node->Level = level;
      node->Current = 0;
      node->Changed = false;
      node->Epoch = cacheEpoch_;
      node->Parent = node->Child = nullptr;
      return node;
    }
  }
  auto node = std::make_unique<TIndexNode>();
  node->Offset = offset;
  node->Level = level;
  node->Epoch = cacheEpoch_;
  uint8_t buf[kCdxBlock];
  file_.Storage().ReadAt(offset, buf, sizeof buf);
  std::string err = DecodeNode(buf, header_.KeyLength, Fill(), size, node->Image);
  if (!err.empty()) RaiseCorrupt(offset, err);
  // Attribute bits beyond root and leaf are accepted when the root bit tells the truth
  // about the node's place in the tree.
  if ((node->Image.Attributes & ~3u) && node->Image.Root != (level == 0))
    RaiseCorrupt(offset, "node attributes " + std::to_string(node->Image.Attributes));
  return node;
}

// Counts what a leaf keeps up to date once counted: its stored key bytes and its highest
// record number.
void TCdxTag::CountLeaf(TCdxNodeImage& image) const {
  if (image.KeyBytes < 0) image.KeyBytes = LeafKeyBytes(image.Entries, header_.KeyLength, Fill());
  if (image.MaxRecNo < 0) {
    uint32_t most = 0;
    for (const TCdxEntry& e : image.Entries) most = std::max(most, e.RecNo);
    image.MaxRecNo = most;
  }
}

// The highest record number a leaf's layout must hold now: the record count (of the
// directory: the file size, its record numbers are tag header offsets).
uint64_t TCdxTag::RecordLimit() {
  return directory_ ? static_cast<uint64_t>(file_.FileSize())
                    : (file_.Source() ? file_.Source()->RecordCount() : 0);
}

TCdxLeafLayout TCdxTag::LayoutFor(const std::vector<TCdxEntry>& entries, int keyBytes, int* bytes,
                                  uint64_t limit) {
  uint64_t maxRec = 0;
  for (const TCdxEntry& e : entries) maxRec = std::max<uint64_t>(maxRec, e.RecNo);
  return LayoutFor(static_cast<int>(entries.size()), maxRec, keyBytes, bytes, limit);
}

// The same from the count of entries, their highest record number and stored key bytes.
TCdxLeafLayout TCdxTag::LayoutFor(int n, uint64_t maxRec, int keyBytes, int* bytes,
                                  uint64_t limit) {
  TCdxLeafLayout l = UpdateLayout(std::max(limit, maxRec));
  if (n * l.EntrySize + keyBytes > kCdxLeafArea) {
    // The table grew past what this node's entries need; keep the node in one block.
    l = UpdateLayout(maxRec);
  }
  if (bytes) *bytes = n * l.EntrySize + keyBytes;
  return l;
}

// LeafLayoutFor(key length, maxRecNo, 2), which depends on the bits of maxRecNo only:
// kept per bit count, since every insert asks for it.
TCdxLeafLayout TCdxTag::UpdateLayout(uint64_t maxRecNo) {
  if (layoutKeyLength_ != header_.KeyLength) {
    layoutKeyLength_ = header_.KeyLength;
    layoutKnown_ = 0;
  }
  const int bits = BitsFor(maxRecNo);
  if (bits >= 64) return LeafLayoutFor(header_.KeyLength, maxRecNo, 2);
  if (!(layoutKnown_ >> bits & 1)) {
    layouts_[size_t(bits)] = LeafLayoutFor(header_.KeyLength, maxRecNo, 2);
    layoutKnown_ |= uint64_t(1) << bits;
  }
  return layouts_[size_t(bits)];
}

bool TCdxTag::Fits(TIndexNode& node) {
  if (!node.IsLeaf()) return node.Count() <= InteriorCapacity(header_.KeyLength);
  TCdxNodeImage& image = node.Image;
  CountLeaf(image);
  int bytes = 0;
  LayoutFor(node.Count(), static_cast<uint64_t>(image.MaxRecNo), image.KeyBytes, &bytes,
            RecordLimit());
  return bytes <= kCdxLeafArea;
}

// Stored key bytes of entry i of a leaf after its predecessor there.
int TCdxTag::StoredAt(const std::vector<TCdxEntry>& entries, int i) const {
  static const std::string none;  // an lvalue, so that the previous key is not copied
  return LeafStoredBytes(i ? entries[size_t(i - 1)].Key : none, entries[size_t(i)].Key,
                         header_.KeyLength, Fill(), i == 0);
}

// Keeps a leaf's count of stored key bytes up to date around the entry at, which was just
// inserted (or is about to be erased): only that entry and its successor store other bytes.
int TCdxTag::KeyBytesAround(const std::vector<TCdxEntry>& entries, int at) const {
  int n = static_cast<int>(entries.size());
  int bytes = StoredAt(entries, at);
  if (at + 1 < n) bytes += StoredAt(entries, at + 1);
  return bytes;
}

int TCdxTag::KeyBytesBridged(const std::vector<TCdxEntry>& entries, int at) const {
  // The successor of at stored after at's predecessor, as if at were not there.
  static const std::string none;
  if (at + 1 >= static_cast<int>(entries.size())) return 0;
  return LeafStoredBytes(at ? entries[size_t(at - 1)].Key : none, entries[size_t(at + 1)].Key,
                         header_.KeyLength, Fill(), at == 0);
}

// Writes a node; a leaf gets the layout for the record count limit.
void TCdxTag::WriteImage(uint32_t offset, const TCdxNodeImage& image, uint64_t limit) {
  uint8_t buf[kCdxBlock];
  if (image.Leaf)
    EncodeLeaf(
        image, header_.KeyLength, Fill(),
        [&](int keyBytes) { return LayoutFor(image.Entries, keyBytes, nullptr, limit); }, buf);
  else
    EncodeInterior(image, header_.KeyLength, Fill(), buf);
  file_.Storage().WriteAt(offset, buf, sizeof buf);
}

// ---- node cache -----------------------------------------------------------------------

TCdxTag::TNodeCache::TNodeCache() : index_(kIndexSlots) {}

size_t TCdxTag::TNodeCache::Home(uint32_t offset) const {
  // Offsets are whole blocks; the block number spread by a multiplicative hash.
  return (static_cast<uint32_t>(offset / kCdxBlock) * 2654435769u) % kIndexSlots;
}

TCdxTag::TNodeCache::TSlot* TCdxTag::TNodeCache::Find(uint32_t offset) {
  for (size_t i = Home(offset);; i = (i + 1) % kIndexSlots) {
    TSlot& slot = index_[i];
    if (slot.Offset == offset) return &slot;
    if (slot.Offset == 0) return nullptr;
  }
}

void TCdxTag::TNodeCache::Insert(uint32_t offset, TItem item) {
  size_t i = Home(offset);
  while (index_[i].Offset != 0) i = (i + 1) % kIndexSlots;
  index_[i] = TSlot{offset, item};
  ++size_;
}

// Empties a slot and moves later slots of the probe run back into the gap, so that every
// offset stays reachable from its home slot without marks for removed ones.
void TCdxTag::TNodeCache::Erase(TSlot* slot) {
  size_t gap = static_cast<size_t>(slot - index_.data());
  for (size_t i = (gap + 1) % kIndexSlots; index_[i].Offset != 0; i = (i + 1) % kIndexSlots) {
    size_t home = Home(index_[i].Offset);
    // The slot may move to the gap when the gap lies on its way from home to i.
    if ((i + kIndexSlots - home) % kIndexSlots >= (i + kIndexSlots - gap) % kIndexSlots) {
      index_[gap] = index_[i];
      gap = i;
    }
  }
  index_[gap] = TSlot();
  --size_;
}

std::unique_ptr<TIndexNode> TCdxTag::TNodeCache::Take(uint32_t offset) {
  TSlot* slot = Find(offset);
  if (!slot) return nullptr;
  TItem item = slot->Item;
  std::unique_ptr<TIndexNode> node = std::move(item->Node);
  spare_.splice(spare_.begin(), items_, item);
  Erase(slot);
  return node;
}

TIndexNode* TCdxTag::TNodeCache::Victim(uint32_t offset) {
  if (size_ < kCachedNodes || Find(offset)) return nullptr;
  return items_.back().Node.get();
}

void TCdxTag::TNodeCache::Put(std::unique_ptr<TIndexNode> node) {
  const uint32_t offset = node->Offset;
  if (TSlot* slot = Find(offset)) {
    slot->Item->Node = std::move(node);
    items_.splice(items_.begin(), items_, slot->Item);
    return;
  }
  if (size_ >= kCachedNodes) {
    auto last = std::prev(items_.end());
    Erase(Find(last->Offset));
    last->Node.reset();
    spare_.splice(spare_.begin(), items_, last);
  }
  if (spare_.empty()) spare_.emplace_front();
  items_.splice(items_.begin(), spare_, spare_.begin());
  items_.front().Offset = offset;
  items_.front().Node = std::move(node);
  Insert(offset, items_.begin());
}

void TCdxTag::TNodeCache::Clear() {
  std::fill(index_.begin(), index_.end(), TSlot());
  size_ = 0;
  items_.clear();
  spare_.clear();
}

void TCdxTag::TNodeCache::ClearWritten() {
  for (auto it = items_.begin(); it != items_.end();) {
    if (it->Node->Pending) {
      ++it;
      continue;
    }
    Erase(Find(it->Offset));
    it = items_.erase(it);
  }
  spare_.clear();
}

bool TCdxTag::Caching() const {
  return !file_.Storage().Shared();
}

bool TCdxTag::Deferring() const {
  return Caching() && !TWriteJournal::Active();
}

// Into the cache; a pending node that has to make room is written first, so that nothing
// leaves the cache unwritten. The other pending nodes follow when the path is next
// released (spill_): the tree on disk, partly newer after the one write, is whole again
// once all of them are written.
void TCdxTag::PutCached(std::unique_ptr<TIndexNode> node) {
  if (TIndexNode* victim = cache_.Victim(node->Offset); victim && victim->Pending) {
    WriteImage(victim->Offset, victim->Image, victim->Limit);
    victim->Pending = false;
    spill_ = true;
  }
  cache_.Put(std::move(node));
}

// A node leaving the path. A changed node is written now, or on a file opened exclusively
// kept in the cache as pending (see the header). A node read before the last DropCache may
// hold a change that was never marked (an update broken off by an error), so it is written
// when it has changes and let go.
void TCdxTag::Release(std::unique_ptr<TIndexNode>& taken) {
  TIndexNode& node = *taken;
  if (node.Changed) {
    node.Pending = true;
    node.Limit = RecordLimit();
    node.Changed = false;
  }
  bool keep = node.Epoch == cacheEpoch_ && Caching();
  if (node.Pending && !(keep && Deferring())) {
    WriteImage(node.Offset, node.Image, node.Limit);
    node.Pending = false;
  }
  if (keep) PutCached(std::move(taken));
}

// A node made or changed away from the path (by a split): written now or kept pending.
void TCdxTag::Store(uint32_t offset, TCdxNodeImage&& image) {
  uint64_t limit = RecordLimit();
  bool defer = Deferring();
  if (!defer) WriteImage(offset, image, limit);
  if (!Caching()) return;
  auto node = std::make_unique<TIndexNode>();
  node->Offset = offset;
  node->Image = std::move(image);
  node->Pending = defer;
  node->Limit = limit;
  node->Epoch = cacheEpoch_;
  PutCached(std::move(node));
}

void TCdxTag::WritePending() {
  spill_ = false;
  std::vector<TIndexNode*> pending;
  for (TCached& item : cache_.Items())
    if (item.Node->Pending) pending.push_back(item.Node.get());
  // Leaves before the levels above, so that a node is on disk before a node that leads to
  // it; in file order within each.
  std::sort(pending.begin(), pending.end(), [](const TIndexNode* a, const TIndexNode* b) {
    if (a->Image.Leaf != b->Image.Leaf) return a->Image.Leaf;
    return a->Offset < b->Offset;
  });
  for (TIndexNode* item : pending) {
    WriteImage(item->Offset, item->Image, item->Limit);
    item->Pending = false;
  }
  if (headerPending_) {
    WriteHeader();
    headerPending_ = false;
  }
}

// Starts the cache again from the file; pending nodes are written first (they are the
// last state of their blocks), and kept when that fails.
void TCdxTag::DropCache() {
  ++cacheEpoch_;
  try {
    WritePending();
  } catch (...) {
    cache_.ClearWritten();
    throw;
  }
  cache_.Clear();
}

void TCdxTag::ReleasePath() {
  while (!path_.empty()) {
    Release(path_.back());
    path_.pop_back();
  }
  if (spill_) WritePending();
}

// After an insert: the path stays for the next descent (KeptLevels) where changes are kept
// back anyway. Its changed nodes become pending now, with the record count of this moment
// for their layout, as releasing them would have made them. Released as before when the
// changes must be written now (a shared file, a journal), when a pending node had to be
// written to make room in the cache (the others follow it at the release), and after a
// split.
void TCdxTag::KeepPath() {
  if (!Deferring() || !pathWhole_ || spill_) {
    ReleasePath();
    return;
  }
  for (auto& node : path_) {
    if (!node->Changed) continue;
    node->Pending = true;
    node->Limit = RecordLimit();
    node->Changed = false;
  }
  pathAtPos_ = false;  // the position is restored; the path stays where the key went
}

void TCdxTag::LoadRoot() {
  ReleasePath();
  if (!directory_) file_.RefreshIfChanged();
  path_.push_back(ReadNode(header_.Root, 0));
  pathWhole_ = true;
  pathAtPos_ = true;
}

void TCdxTag::PushChild(uint32_t offset) {
  TIndexNode* parent = path_.back().get();
  auto node = ReadNode(offset, parent->Level + 1);
  node->Parent = parent;
  parent->Child = node.get();
  path_.push_back(std::move(node));
}

// Drops the nodes below level keep; Release writes back changed ones or keeps them.
void TCdxTag::TruncatePath(size_t keep) {
  while (path_.size() > keep) {
    Release(path_.back());
    path_.pop_back();
  }
  if (!path_.empty()) path_.back()->Child = nullptr;
}

void TCdxTag::DescendEdge(bool leftmost) {
  for (;;) {
    TIndexNode* node = path_.back().get();
    if (node->IsLeaf()) {
      node->Current = leftmost ? 0 : node->Count() - 1;
      return;
    }
    node->Current = leftmost ? 0 : node->Count() - 1;
    PushChild(node->Entry(node->Current).Child);
  }
}

bool TCdxTag::AdvanceLeaf() {
  for (;;) {
    int lvl = static_cast<int>(path_.size()) - 2;
    while (lvl >= 0 && path_[lvl]->Current + 1 >= path_[lvl]->Count()) --lvl;
    if (lvl < 0) {
      Leaf()->Current = Leaf()->Count();
      return false;
    }
    ++path_[lvl]->Current;
    TruncatePath(lvl + 1);
    PushChild(path_[lvl]->Entry(path_[lvl]->Current).Child);
    DescendEdge(true);
    if (Leaf()->Count() > 0) return true;
  }
}

bool TCdxTag::RetreatLeaf() {
  for (;;) {
    int lvl = static_cast<int>(path_.size()) - 2;
    while (lvl >= 0 && path_[lvl]->Current <= 0) --lvl;
    if (lvl < 0) {
      Leaf()->Current = -1;
      return false;
    }
    --path_[lvl]->Current;
    TruncatePath(lvl + 1);
    PushChild(path_[lvl]->Entry(path_[lvl]->Current).Child);
    DescendEdge(false);
    if (Leaf()->Count() > 0) return true;
  }
}

void TCdxTag::TakeCurrent() {
  TIndexNode* leaf = Leaf();
  const TCdxEntry& e = leaf->Entry(leaf->Current);
  current_.Key.assign(e.Key);  // in the buffer it has: no allocation once it is large enough
  current_.Type = type_;
  current_.RecNo = e.RecNo;
  pos_ = TPos::On;
}

// Descends from a freshly read root to the first entry for which pred holds. With
// normalize the position moves on to the next leaf when the landing leaf has no such
// entry (see invariant (2)); without, the leaf's Current is the place to insert.
// The number of nodes of the path in memory, from the root down, that a descent to target
// would go through again, or 0. On a file opened exclusively nobody else changes the tree,
// so the nodes on a whole path (one left by a descent or a walk, not cut by a split) are
// the tree's own, and a node can be kept when every node above it would send the descent
// the same way: the entry the path goes through is the first for which pred holds, or the
// last one when pred holds for none. Appended keys mostly land in the leaf of the previous
// insert of the tag (a tag ordered by start time, an employee booking a day), and always
// pass the same root.
size_t TCdxTag::KeptLevels(TPred pred, const TIndexKeyData& target, bool partial) const {
  if (path_.empty() || !pathWhole_ || !Caching() || path_[0]->Offset != header_.Root) return 0;
  for (const auto& node : path_)
    if (node->Epoch != cacheEpoch_) return 0;
  size_t keep = 1;
  for (; keep < path_.size(); ++keep) {
    const TIndexNode& node = *path_[keep - 1];
    const int c = node.Current, n = node.Count();
    if (c < 0 || c >= n) break;
    if (c > 0 && pred(node.Entry(c - 1), target, partial)) break;
    if (c < n - 1 && !pred(node.Entry(c), target, partial)) break;
  }
  return keep;
}

void TCdxTag::Descend(TPred pred, const TIndexKeyData& target, bool partial, bool normalize) {
  if (size_t keep = KeptLevels(pred, target, partial)) {
    TruncatePath(keep);
    pathAtPos_ = true;
  } else {
    LoadRoot();
  }
  for (;;) {
    TIndexNode* node = path_.back().get();
    // The entries ascend, so pred (an "at or above the target" test) turns true once and
    // stays true: the first entry where it holds is found by halving.
    int lo = 0, hi = node->Count();
    while (lo < hi) {
      int mid = lo + (hi - lo) / 2;
      if (pred(node->Entry(mid), target, partial))
        hi = mid;
      else
        lo = mid + 1;
    }
    int n = node->Count(), i = lo;
    if (node->IsLeaf()) {
      node->Current = i;
      break;
    }
    node->Current = i < n ? i : n - 1;
    PushChild(node->Entry(node->Current).Child);
  }
  if (Leaf()->Current < Leaf()->Count()) {
    TakeCurrent();
  } else if (normalize && AdvanceLeaf()) {
    TakeCurrent();
  } else {
    pos_ = TPos::AfterLast;
  }
}

bool TCdxTag::Reposition() {
  TIndexKeyData target = current_;
  Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerEntry(e, t); }, target,
          false, true);
  return pos_ == TPos::On && current_.Key == target.Key && current_.RecNo == target.RecNo;
}

// Every step must move strictly forward (or backward) in key and record order; anything
// else means the links of the tree are damaged (a child reached twice, a cycle), and going
// on could walk the same keys forever.
void TCdxTag::CheckStep(const TIndexKeyData& from, bool forward) {
  int c = CompareKeyEntries(current_.Key, current_.RecNo, from.Key, from.RecNo);
  if (forward ? c <= 0 : c >= 0) RaiseCorrupt(Leaf()->Offset, "keys out of order");
}

bool TCdxTag::TreeFirst() {
  LoadRoot();
  DescendEdge(true);
  if (Leaf()->Count() > 0 || AdvanceLeaf()) {
    TakeCurrent();
    return true;
  }
  pos_ = TPos::AfterLast;
  return false;
}

bool TCdxTag::TreeLast() {
  LoadRoot();
  DescendEdge(false);
  if (Leaf()->Count() > 0 || RetreatLeaf()) {
    TakeCurrent();
    return true;
  }
  pos_ = TPos::BeforeFirst;
  return false;
}

bool TCdxTag::TreeNext() {
  if (pos_ == TPos::None || pos_ == TPos::BeforeFirst) return TreeFirst();
  if (pos_ == TPos::AfterLast) return false;
  if ((path_.empty() || !pathAtPos_) && !Reposition()) return pos_ == TPos::On;
  TIndexKeyData from = current_;
  TIndexNode* leaf = Leaf();
  if (++leaf->Current < leaf->Count() || AdvanceLeaf()) {
    TakeCurrent();
    CheckStep(from, true);
    return true;
  }
  pos_ = TPos::AfterLast;
  return false;
}

bool TCdxTag::TreePrev() {
  if (pos_ == TPos::None || pos_ == TPos::AfterLast) return TreeLast();
  if (pos_ == TPos::BeforeFirst) return false;
  TIndexKeyData from = current_;
  // On the entry, on its successor, or past the end.
  if (path_.empty() || !pathAtPos_) Reposition();
  TIndexNode* leaf = Leaf();
  if (--leaf->Current >= 0 || RetreatLeaf()) {
    TakeCurrent();
    CheckStep(from, false);
    return true;
  }
  pos_ = TPos::BeforeFirst;
  return false;
}

// ---- navigation in tag order ----------------------------------------------------------

bool TCdxTag::AboveHigh(const std::string& key) const {
  if (!rangeSet_ || high_.empty() || CompareKeyBytes(key, high_) <= 0) return false;
  return !(partialHigh_ && KeyMatches(key, high_, true));
}

bool TCdxTag::BelowLow(const std::string& key) const {
  return rangeSet_ && !low_.empty() && CompareKeyBytes(key, low_) < 0;
}

uint32_t TCdxTag::Result(bool on) {
  onKey_ = on;
  if (!on) return 0;
  bof_ = eof_ = false;
  return current_.RecNo;
}

uint32_t TCdxTag::First() {
  CheckUsable();
  bool on;
  if (Descending() == flip_) {
    if (rangeSet_ && !low_.empty()) {
      Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerKey(e, t); },
              TIndexKeyData(low_, type_), false, true);
      on = pos_ == TPos::On;
    } else {
      on = TreeFirst();
    }
    on = on && !AboveHigh(current_.Key);
  } else {
    if (rangeSet_ && !high_.empty()) {
      // The first entry above the high key, then one back.
      LoadRoot();
      std::string high = high_;
      bool partial = partialHigh_;
      for (;;) {
        TIndexNode* node = path_.back().get();
        int n = node->Count(), i = 0;
        auto above = [&](const TCdxEntry& e) {
          return CompareKeyBytes(e.Key, high) > 0 && !(partial && KeyMatches(e.Key, high, true));
        };
        while (i < n && !above(node->Entry(i))) ++i;
        node->Current = node->IsLeaf() ? i : (i < n ? i : n - 1);
        if (node->IsLeaf()) break;
        PushChild(node->Entry(node->Current).Child);
      }
      if (Leaf()->Current < Leaf()->Count()) {
        TakeCurrent();
      } else if (AdvanceLeaf()) {
        TakeCurrent();
      } else {
        pos_ = TPos::AfterLast;
      }
      on = TreePrev();
    } else {
      on = TreeLast();
    }
    on = on && !BelowLow(current_.Key);
  }
  if (!on) {
    bof_ = eof_ = true;
    onKey_ = false;
    return 0;
  }
  return Result(true);
}

uint32_t TCdxTag::Last() {
  // Last in tag order is first in the reversed order.
  flip_ = true;
  uint32_t r;
  try {
    r = First();
  } catch (...) {
    flip_ = false;
    throw;
  }
  flip_ = false;
  return r;
}

uint32_t TCdxTag::Next() {
  CheckUsable();
  if (pos_ == TPos::None) return First();
  bool on = Descending() ? TreePrev() : TreeNext();
  if (on) on = Descending() ? !BelowLow(current_.Key) : !AboveHigh(current_.Key);
  if (!on) {
    eof_ = true;
    bof_ = false;
    onKey_ = false;
    return 0;
  }
  return Result(true);
}

uint32_t TCdxTag::Prev() {
  CheckUsable();
  if (pos_ == TPos::None) return Last();
  bool on = Descending() ? TreeNext() : TreePrev();
  if (on) on = Descending() ? !AboveHigh(current_.Key) : !BelowLow(current_.Key);
  if (!on) {
    bof_ = true;
    eof_ = false;
    onKey_ = false;
    return 0;
  }
  return Result(true);
}

uint32_t TCdxTag::Seek(const TIndexKeyData& key, bool partial) {
  CheckUsable();
  CheckKeyTypes(type_, key.Type);
  TIndexKeyData search(SearchKey(key), type_);
  partial = partial && type_ == TIndexKeyType::Character;
  bof_ = eof_ = false;
  if (Descending()) {
    // The first match in the tag's own order is the last one in the tree: find the first
    // entry above every match and step back to it, so that stepping on in tag order
    // visits every match.
    Descend(AboveMatches, search, partial, true);
    bool on = TreePrev();
    if (!on || BelowLow(current_.Key)) {
      eof_ = true;
      onKey_ = false;
      return 0;
    }
    onKey_ = true;
    bool match = KeyMatches(current_.Key, search.Key, partial);
    return match && !AboveHigh(current_.Key) ? current_.RecNo : 0;
  }
  Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerKey(e, t); }, search,
          false, true);
  if (pos_ != TPos::On || AboveHigh(current_.Key)) {
    eof_ = true;
    onKey_ = false;
    return 0;
  }
  onKey_ = true;
  bool match = KeyMatches(current_.Key, search.Key, partial);
  return match && !BelowLow(current_.Key) ? current_.RecNo : 0;
}

// Whether the tag stands on the entry of key (short form or padded) with its path in
// memory, so that a descent would land on the very same nodes: the position, or the entry
// an insert just added and left its path on (the master tag put on an appended record).
// Only on a file opened exclusively: there nothing but this tag changes its tree, and a
// path that a change may have made stale (a split) is released or not whole. A path left
// by an update broken off by an error is older than the cache and not trusted.
bool TCdxTag::StandsOn(const TIndexKeyData& key) const {
  if (!Caching() || path_.empty()) return false;
  if (pathAtPos_ ? pos_ != TPos::On || !onKey_ || current_.RecNo != key.RecNo : !pathWhole_)
    return false;
  const TIndexNode& leaf = *path_.back();
  if (leaf.Epoch != cacheEpoch_ || leaf.Current < 0 || leaf.Current >= leaf.Count()) return false;
  const TCdxEntry& e = leaf.Entry(leaf.Current);
  if (e.RecNo != key.RecNo) return false;
  size_t n = e.Key.size();
  if (key.Key.size() < n || key.Key.compare(0, n, e.Key) != 0) return false;
  const char fill = Fill();
  for (size_t i = n; i < key.Key.size(); ++i)
    if (key.Key[i] != fill) return false;
  return true;
}

bool TCdxTag::FindKey(const TIndexKeyData& key) {
  CheckUsable();
  CheckKeyTypes(type_, key.Type);
  if (StandsOn(key)) {
    // Already there (the record the tag was put on before it was rewritten, or the entry
    // just inserted): the state a descent to the entry would leave.
    if (!pathAtPos_) {
      TakeCurrent();
      pathAtPos_ = true;
    }
    onKey_ = true;
    bof_ = eof_ = false;
    return true;
  }
  TIndexKeyData target(TrimKey(key.Key, Fill()), type_, key.RecNo);
  Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerEntry(e, t); }, target,
          false, true);
  bool found = pos_ == TPos::On && current_.Key == target.Key && current_.RecNo == target.RecNo;
  onKey_ = pos_ == TPos::On;
  bof_ = false;
  eof_ = pos_ != TPos::On;
  return found;
}

void TCdxTag::SetRange(const TIndexKeyData& low, const TIndexKeyData& high, bool partialHigh) {
  if (low.Key.empty() && high.Key.empty()) {
    ClearRange();
    return;
  }
  CheckUsable();
  if (!low.Key.empty()) CheckKeyTypes(type_, low.Type);
  if (!high.Key.empty()) CheckKeyTypes(type_, high.Type);
  std::string lo = low.Key.empty() ? std::string() : SearchKey(low);
  std::string hi = high.Key.empty() ? std::string() : SearchKey(high);
  if (rangeSet_ && lo == low_ && hi == high_ && partialHigh == partialHigh_) return;
  rangeSet_ = true;
  low_ = lo;
  high_ = hi;
  partialHigh_ = partialHigh;
  First();
}

void TCdxTag::ClearRange() {
  rangeSet_ = false;
  low_.clear();
  high_.clear();
}

std::vector<TIndexKeyData> TCdxTag::AllKeys() {
  std::vector<TIndexKeyData> out;
  TPos pos = pos_;
  TIndexKeyData cur = current_;
  for (bool on = TreeFirst(); on; on = TreeNext()) out.push_back(current_);
  ReleasePath();
  pos_ = pos;
  current_ = cur;
  return out;
}

// ---- updates --------------------------------------------------------------------------

// An update broken off by an error may leave nodes on the path changed but not marked, or
// the cache ahead of the file; the cache starts again from the file.
bool TCdxTag::Insert(const TIndexKeyData& key) {
  return Insert(TIndexKeyData(key));
}

bool TCdxTag::Insert(TIndexKeyData&& key) {
  try {
    return InsertKey(key);
  } catch (...) {
    try {
      DropCache();
    } catch (...) {
      // The pending nodes stay in the cache; the first error is the one to report.
    }
    throw;
  }
}

bool TCdxTag::Delete(const TIndexKeyData& key) {
  try {
    return DeleteKey(key);
  } catch (...) {
    try {
      DropCache();
    } catch (...) {
    }
    throw;
  }
}

// The key's bytes move into the new entry.
bool TCdxTag::InsertKey(TIndexKeyData& key) {
  TPos pos = pos_;
  saved_ = current_;  // into a buffer kept for it: an insert per record allocates no copy
  auto restore = [&] {
    KeepPath();
    pos_ = pos;
    current_ = saved_;
  };
  if (Unique()) {
    Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerKey(e, t); }, key,
            false, true);
    if (pos_ == TPos::On && current_.Key == key.Key) {
      restore();
      return false;
    }
  }
  Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerEntry(e, t); }, key,
          false, false);
  TIndexNode* leaf = Leaf();
  int at = leaf->Current;
  if (at < leaf->Count() && leaf->Entry(at).Key == key.Key && leaf->Entry(at).RecNo == key.RecNo) {
    restore();
    return false;
  }
  leaf->Image.Entries.insert(leaf->Image.Entries.begin() + at,
                            TCdxEntry{std::move(key.Key), key.RecNo, 0});
  const TCdxEntry& added = leaf->Entry(at);
  if (leaf->Image.KeyBytes >= 0)
    leaf->Image.KeyBytes += KeyBytesAround(leaf->Image.Entries, at) -
                            KeyBytesBridged(leaf->Image.Entries, at);
  if (leaf->Image.MaxRecNo >= 0)
    leaf->Image.MaxRecNo = std::max<int64_t>(leaf->Image.MaxRecNo, key.RecNo);
  leaf->Changed = true;
  if (at == leaf->Count() - 1) {
    // A new highest key of the leaf raises the entries above it that it now exceeds.
    for (int lvl = static_cast<int>(path_.size()) - 2; lvl >= 0; --lvl) {
      TIndexNode& p = *path_[lvl];
      TCdxEntry& sep = p.Entry(p.Current);
      if (CompareKeyEntries(added.Key, added.RecNo, sep.Key, sep.RecNo) <= 0) break;
      sep.Key = added.Key;
      sep.RecNo = added.RecNo;
      p.Changed = true;
      if (p.Current != p.Count() - 1) break;
    }
  }
  if (!Fits(*leaf)) SplitNode(static_cast<int>(path_.size()) - 1);
  restore();
  return true;
}

bool TCdxTag::DeleteKey(const TIndexKeyData& key) {
  TPos pos = pos_;
  saved_ = current_;
  Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerEntry(e, t); }, key,
          false, false);
  TIndexNode* leaf = Leaf();
  int at = leaf->Current;
  bool found =
      at < leaf->Count() && leaf->Entry(at).Key == key.Key && leaf->Entry(at).RecNo == key.RecNo;
  if (found) {
    if (leaf->Image.KeyBytes >= 0)
      leaf->Image.KeyBytes += KeyBytesBridged(leaf->Image.Entries, at) -
                              KeyBytesAround(leaf->Image.Entries, at);
    if (leaf->Image.MaxRecNo == key.RecNo) leaf->Image.MaxRecNo = -1;  // found again when needed
    leaf->Image.Entries.erase(leaf->Image.Entries.begin() + at);
    leaf->Changed = true;
    if (!Fits(*leaf)) SplitNode(static_cast<int>(path_.size()) - 1);
  }
  ReleasePath();
  pos_ = pos;
  current_ = saved_;
  return found;
}

void TCdxTag::SplitNode(int level) {
  pathWhole_ = false;  // a node above may have lost the entry the path goes through
  TIndexNode& node = *path_[level];
  std::vector<TCdxEntry>& entries = node.Image.Entries;
  int n = node.Count(), k = 0;
  const int kl = header_.KeyLength;
  int leftKeyBytes = -1, rightKeyBytes = -1;  // of the two halves of a leaf
  if (node.IsLeaf()) {
    CountLeaf(node.Image);
    TCdxLeafLayout l = LayoutFor(n, static_cast<uint64_t>(node.Image.MaxRecNo),
                                 node.Image.KeyBytes, nullptr, RecordLimit());
    // The stored key bytes of each entry after its predecessor, counted once: after[i]
    // for i > 0, summed in before[i] = after[1] + ... + after[i]. The first entry of a
    // leaf stores its whole short key.
    static const std::string none;  // an lvalue, so that the previous key is not copied
    std::vector<int>& before = splitCounts_;
    before.assign(size_t(n), 0);
    for (int i = 1; i < n; ++i)
      before[size_t(i)] = before[size_t(i - 1)] +
                          LeafStoredBytes(entries[size_t(i - 1)].Key, entries[size_t(i)].Key, kl,
                                          Fill(), false);
    auto storedAt = [&](int i) {
      return i ? before[size_t(i)] - before[size_t(i - 1)] : static_cast<int>(entries[0].Key.size());
    };
    int run = 0;
    for (int i = 0; i < n; ++i) {
      int size = l.EntrySize + storedAt(i);
      if (run + size >= kSplitBytes) break;
      run += size;
      ++k;
    }
    if (n < 2) return;  // one key always fits a leaf; nothing to split
    k = std::clamp(k, 1, n - 1);
    // The stored key bytes of entries [from, to) as a leaf of their own.
    auto keyBytes = [&](int from, int to) {
      return static_cast<int>(entries[size_t(from)].Key.size()) + before[size_t(to - 1)] -
             before[size_t(from)];
    };
    // Whether entries [from, to) fit one leaf.
    const uint64_t limit = RecordLimit();
    auto fits = [&](int from, int to) {
      uint64_t maxRec = 0;
      for (int i = from; i < to; ++i) maxRec = std::max<uint64_t>(maxRec, entries[size_t(i)].RecNo);
      int bytes = 0;
      LayoutFor(to - from, maxRec, keyBytes(from, to), &bytes, limit);
      return bytes <= kCdxLeafArea;
    };
    while (k < n - 1 && !fits(k, n)) ++k;  // the remainder must fit in the old block
    while (k > 1 && !fits(0, k)) --k;
    leftKeyBytes = keyBytes(0, k);
    rightKeyBytes = keyBytes(k, n);
  } else {
    k = n - n / 2;
  }
  uint32_t newOffset = file_.Allocate(kCdxBlock);
  TCdxNodeImage left;
  left.Leaf = node.IsLeaf();
  left.Left = node.Image.Left;
  left.Right = static_cast<int32_t>(node.Offset);
  left.Entries.assign(std::make_move_iterator(entries.begin()),
                      std::make_move_iterator(entries.begin() + k));
  entries.erase(entries.begin(), entries.begin() + k);
  left.KeyBytes = leftKeyBytes;
  node.Image.KeyBytes = rightKeyBytes;
  node.Image.MaxRecNo = -1;  // found again when needed
  if (node.Image.Left != kCdxNoNode) {
    auto neighbour = ReadNode(static_cast<uint32_t>(node.Image.Left), node.Level);
    neighbour->Image.Right = static_cast<int32_t>(newOffset);
    neighbour->Changed = true;
    Release(neighbour);
  }
  node.Image.Left = static_cast<int32_t>(newOffset);
  node.Changed = true;
  TCdxEntry up{left.Entries.back().Key, left.Entries.back().RecNo, newOffset};
  Store(newOffset, std::move(left));
  if (level == 0) {
    uint32_t rootOffset = file_.Allocate(kCdxBlock);
    TCdxNodeImage root;
    root.Leaf = false;
    root.Root = true;
    root.Entries = {up, TCdxEntry{entries.back().Key, entries.back().RecNo, node.Offset}};
    node.Image.Root = false;
    Store(rootOffset, std::move(root));
    header_.Root = rootOffset;
    if (Deferring())
      headerPending_ = true;
    else
      WriteHeader();
    return;
  }
  TIndexNode& parent = *path_[level - 1];
  parent.Image.Entries.insert(parent.Image.Entries.begin() + parent.Current, up);
  ++parent.Current;
  parent.Changed = true;
  if (!Fits(parent)) SplitNode(level - 1);
}

bool TCdxTag::UpdateAfterAppend(uint32_t recNo) {
  std::optional<TIndexKeyData> key = RecordKey(recNo, false);
  return key && Insert(std::move(*key));
}

bool TCdxTag::UpdateAfterRewrite(uint32_t recNo) {
  CheckUsable();
  if (!keyExpr_) RaiseIndexError("Cannot find index tag %s", {name_});
  // None of the record bytes the key and the FOR expression read changed: both give what
  // they gave on the before-image, so there is nothing to evaluate (the unique tag's
  // look-up below is still needed).
  if (!Unique() && keyExpr_->SameOnBothImages() && (!forExpr_ || forExpr_->SameOnBothImages()))
    return false;
  auto forHolds = [this](bool beforeImage) {
    if (!forExpr_) return true;
    TIndexValue f = forExpr_->Evaluate(beforeImage);
    if (f.Kind != TIndexValueKind::Logical)
      RaiseIndexError("FOR expression must return boolean result");
    return f.Logical;
  };
  bool holds = forHolds(false);
  bool held = forHolds(true);
  TIndexKeyData now = Encode(keyExpr_->Evaluate(false), recNo);
  TIndexKeyData before = Encode(keyExpr_->Evaluate(true), recNo);
  bool changed = now.Key != before.Key;
  // The same key under the same FOR result: the entry stays where it is, and the tree is
  // not visited at all (most rewrites change no key of most tags, deletion marks none).
  // Not so in a unique tag: a record whose key another record held first has no entry,
  // and gets one once that other record left the key (the look-up below).
  if (!changed && holds == held && !Unique()) return false;
  bool removed = false, inserted = false;
  if (changed || !holds) removed = Delete(before);
  if (holds && (changed || removed == false)) {
    // Without a key change the entry is only missing when it was not found: Delete above
    // ran only for a changed key or a lost FOR condition, so look it up when needed.
    if (changed) {
      inserted = Insert(std::move(now));
    } else {
      TPos pos = pos_;
      TIndexKeyData cur = current_;
      Descend([](const TCdxEntry& e, const TIndexKeyData& t, bool) { return LowerEntry(e, t); },
              now, false, true);
      bool present = pos_ == TPos::On && current_.Key == now.Key && current_.RecNo == recNo;
      ReleasePath();
      pos_ = pos;
      current_ = cur;
      if (!present) inserted = Insert(std::move(now));
    }
  }
  return removed || inserted;
}

}  // namespace hb

// ---- walking the record numbers -------------------------------------------------------

#include <cstring>

namespace hb {
namespace {

uint32_t WalkGet16(const uint8_t* p) {
  return p[0] | (p[1] << 8);
}
uint32_t WalkGet32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
bool WalkValidNode(int64_t offset, int64_t fileSize) {
  return offset > 0 && offset % kCdxBlock == 0 && offset + kCdxBlock <= fileSize;
}
bool WalkValidSibling(int32_t link, int64_t fileSize) {
  return link == kCdxNoNode || WalkValidNode(static_cast<uint32_t>(link), fileSize);
}

// The entries of one leaf: record numbers, and every key in full (with its fill) in one
// buffer, with its length without trailing fill (the short form the tree compares).
struct TWalkLeaf {
  int Count = 0;
  std::vector<uint32_t> RecNos;
  std::vector<char> Keys;
  std::vector<int> Lengths;
};

// Reads a leaf with the checks of DecodeNode, in the same order and with the same texts,
// but without a string per key. Returns an empty text when the leaf is valid.
std::string WalkDecodeLeaf(const uint8_t* in, int keyLength, char fill, int64_t fileSize,
                           TWalkLeaf& leaf) {
  leaf.Count = 0;
  const int count = static_cast<int>(WalkGet16(in + 2));
  if (!WalkValidSibling(static_cast<int32_t>(WalkGet32(in + 4)), fileSize) ||
      !WalkValidSibling(static_cast<int32_t>(WalkGet32(in + 8)), fileSize))
    return "sibling link outside the file";
  TCdxLeafLayout layout;
  if (std::string error = ReadLeafLayout(in, count, layout); !error.empty()) return error;
  const int size = layout.EntrySize, dupBits = layout.DupBits, trailBits = layout.TrailBits;
  const uint32_t recMask = layout.RecMask;
  const uint8_t dupMask = layout.DupMask, trailMask = layout.TrailMask;
  const size_t kl = static_cast<size_t>(keyLength);
  if (leaf.RecNos.size() < size_t(count)) {
    leaf.RecNos.resize(size_t(count));
    leaf.Lengths.resize(size_t(count));
  }
  if (leaf.Keys.size() < (size_t(count) + 1) * kl) leaf.Keys.resize((size_t(count) + 1) * kl);
  // Key i lies at (i + 1) * kl; the slot before the first holds the fill, which is what
  // the first key's (zero) duplicate count refers to.
  std::memset(leaf.Keys.data(), fill, kl);
  int pos = kCdxBlock;
  const int floor = 24 + count * size;
  for (int i = 0; i < count; ++i) {
    const uint8_t* p = in + 24 + i * size;
    uint32_t recNo = 0;
    for (int b = 0; b < size && b < 4; ++b) recNo |= uint32_t(p[b]) << (8 * b);
    recNo &= recMask;
    const uint32_t last16 = WalkGet16(p + size - 2);
    int trail = (last16 >> (16 - trailBits)) & trailMask;
    int dup = (last16 >> (16 - trailBits - dupBits)) & dupMask;
    if (trailBits == 0) trail = 0;
    if (dupBits == 0) dup = 0;
    if (dup + trail > keyLength || (i == 0 && dup != 0))
      return "leaf key " + std::to_string(i) + " counts " + std::to_string(dup) + "/" +
             std::to_string(trail);
    const int stored = keyLength - dup - trail;
    pos -= stored;
    if (pos < floor) return "leaf key bytes overlap the entries";
    char* key = leaf.Keys.data() + (size_t(i) + 1) * kl;
    std::memcpy(key, key - kl, size_t(dup));
    std::memcpy(key + dup, in + pos, size_t(stored));
    std::memset(key + dup + stored, fill, size_t(trail));
    int n = keyLength;
    while (n > 0 && key[n - 1] == fill) --n;
    leaf.RecNos[size_t(i)] = recNo;
    leaf.Lengths[size_t(i)] = n;
  }
  leaf.Count = count;
  return {};
}

// CompareKeyEntries on keys given as bytes and short length.
int WalkCompare(const char* a, int lenA, uint32_t recA, const char* b, int lenB, uint32_t recB) {
  const int n = lenA < lenB ? lenA : lenB;
  const int c = n ? std::memcmp(a, b, size_t(n)) : 0;
  if (c != 0) return c < 0 ? -1 : 1;
  if (lenA != lenB) return lenA < lenB ? -1 : 1;
  return recA < recB ? -1 : (recA > recB ? 1 : 0);
}

}  // namespace

void TCdxTag::WalkRecordNumbers(const std::function<bool(uint32_t recNo)>& visit) {
  CheckUsable();
  ReleasePath();
  // The walk reads blocks from the file, past the node cache: nodes and headers kept back
  // for a later write go to the file first.
  file_.WritePending();
  pos_ = TPos::None;
  onKey_ = false;
  if (!directory_) file_.RefreshIfChanged();
  const int64_t fileSize = file_.FileSize();
  const int kl = header_.KeyLength;
  const char fill = Fill();
  const bool backward = Descending();

  // Leaves are read through a window of whole blocks, which the next leaves usually lie
  // in (a built tag writes its leaves one after the other); interior nodes, one for
  // dozens of leaves, are read one block at a time so that they do not move the window.
  std::vector<uint8_t> window;
  int64_t windowStart = -1;
  int64_t windowBytes = 0;
  int leafLevel = -1;
  uint8_t single[kCdxBlock];
  auto readBlock = [&](uint32_t offset, int level) -> const uint8_t* {
    if (level > kMaxDepth) RaiseCorrupt(offset, "tree deeper than " + std::to_string(kMaxDepth));
    if (offset < kCdxHeaderSize || offset % kCdxBlock != 0 || offset + kCdxBlock > fileSize)
      RaiseCorrupt(offset, "node outside the file");
    if (windowStart >= 0 && offset >= windowStart && offset + kCdxBlock <= windowStart + windowBytes)
      return window.data() + (offset - windowStart);
    if (level != leafLevel) {
      file_.Storage().ReadAt(offset, single, kCdxBlock);
      return single;
    }
    const int64_t room = (fileSize - offset) / kCdxBlock * kCdxBlock;
    windowBytes = std::min<int64_t>(static_cast<int64_t>(kWalkReadBytes), room);
    window.resize(static_cast<size_t>(windowBytes));
    file_.Storage().ReadAt(offset, window.data(), static_cast<size_t>(windowBytes));
    windowStart = offset;
    return window.data();
  };
  auto checkAttributes = [&](uint32_t offset, const uint8_t* in, int level) {
    const uint32_t attr = WalkGet16(in);
    const bool root = (attr & 1) != 0;
    if ((attr & ~3u) && root != (level == 0))
      RaiseCorrupt(offset, "node attributes " + std::to_string(attr));
  };

  struct TFrame {
    TCdxNodeImage Image;
    int Next = 0;  // the entry whose child comes next
    int Level = 0;
  };
  std::vector<TFrame> stack;
  TWalkLeaf leaf;
  std::string prev(static_cast<size_t>(kl), fill);
  int prevLength = 0;
  uint32_t prevRecNo = 0;
  bool havePrev = false;

  // Returns false when visit asked to stop.
  auto visitNode = [&](uint32_t offset, int level) -> bool {
    const uint8_t* in = readBlock(offset, level);
    if (!(WalkGet16(in) & 2)) {
      TFrame frame;
      std::string err = DecodeNode(in, kl, fill, fileSize, frame.Image);
      if (!err.empty()) RaiseCorrupt(offset, err);
      checkAttributes(offset, in, level);
      frame.Level = level;
      frame.Next = backward ? frame.Image.Entries.empty() ? -1 : static_cast<int>(frame.Image.Entries.size()) - 1 : 0;
      stack.push_back(std::move(frame));
      return true;
    }
    leafLevel = level;
    std::string err = WalkDecodeLeaf(in, kl, fill, fileSize, leaf);
    if (!err.empty()) RaiseCorrupt(offset, err);
    checkAttributes(offset, in, level);
    for (int k = 0; k < leaf.Count; ++k) {
      const int i = backward ? leaf.Count - 1 - k : k;
      const char* key = leaf.Keys.data() + (size_t(i) + 1) * size_t(kl);
      const int length = leaf.Lengths[size_t(i)];
      const uint32_t recNo = leaf.RecNos[size_t(i)];
      if (havePrev) {
        const int c = WalkCompare(key, length, recNo, prev.data(), prevLength, prevRecNo);
        if (backward ? c >= 0 : c <= 0) RaiseCorrupt(offset, "keys out of order");
      }
      std::memcpy(prev.data(), key, size_t(kl));
      prevLength = length;
      prevRecNo = recNo;
      havePrev = true;
      if (!visit(recNo)) return false;
    }
    return true;
  };

  if (!visitNode(header_.Root, 0)) return;
  while (!stack.empty()) {
    TFrame& top = stack.back();
    const int n = static_cast<int>(top.Image.Entries.size());
    if (top.Next < 0 || top.Next >= n) {
      stack.pop_back();
      continue;
    }
    const uint32_t child = top.Image.Entries[size_t(top.Next)].Child;
    const int level = top.Level + 1;
    top.Next += backward ? -1 : 1;
    if (!visitNode(child, level)) return;  // may push, which moves top
  }
}

}  // namespace hb
