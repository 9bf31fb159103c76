// The statements of a font descriptor: one handler per command.

#include <algorithm>
#include <functional>
#include <map>

#include "core/util/Format.h"
#include "core/util/StringUtils.h"
#include "render/font/FontData.h"
#include "render/font/FontServices.h"
#include "render/graphics/GraphicsArithmetic.h"
#include "render/image/memory/MemoryImage.h"

namespace Orvo {

namespace {

// Checks inside a command note a type or size error and go on where the
// command allows; the statement then fails with the first kind's report.
struct CommandChecks {
  // Noted rather than returned at once, so a handler can go on checking its other parameters.
  // FontCommandRunner::Finish turns the flags into one report.
  bool typeError = false;
  bool sizeError = false;
};

// Gives the text of a non-list element, or null for a list or a null pointer. The result points
// into the element, so it is valid only while that element lives.
const std::wstring* SingleText(const DataElement* value) {
  if (value == nullptr || value->isList) return nullptr;
  return &static_cast<const SingleDataElement*>(value)->value;
}

// A number as written: no list, no quotes, no define.
bool ReadNumber(const DataElement* value, int32_t* out) {
  const std::wstring* text = SingleText(value);
  int number = 0;
  // On failure *out is left as it was, so callers must test the result and not the number.
  if (text == nullptr || !ParseIntWide(*text, &number)) return false;
  *out = number;
  return true;
}

// Handlers test this before they take [0], which also keeps empty strings out.
bool IsOneChar(const std::wstring& text) { return text.size() == 1; }

}  // namespace

// The state of one statement while it runs: the font data, the statement's elements and the errors
// noted so far. HandleCommand makes a fresh one per statement. It holds a reference to the
// parameter list and a plain pointer to the font data, so it must not outlive either.
class FontCommandRunner {
 public:
  FontCommandRunner(FontData* data, const ListDataElement& params) : d(data), p(params) {}

  // Index 0 is the command name, so parameters count from 1. There is no range check here:
  // HandleCommand has already matched the element count against the command's paramCount, and a
  // handler must not ask for more than it declares in the table.
  const DataElement* Param(size_t index) const { return p.elements[index].get(); }

  // The layer of parameter 1; a missing layer is a type error.
  FontLayerSpec* Layer() {
    // Stays null unless FindLayer sets it. Handlers carry on with a null layer to check their
    // other parameters, so they have to test it, or checks.typeError, before writing through it.
    FontLayerSpec* layer = nullptr;
    if (!d->FindLayer(Param(1), &layer)) checks.typeError = true;
    return layer;
  }

  // CharList and IntList note a type error themselves and also return false, so that a handler can
  // read both its lists first and then decide whether to go on.
  bool CharList(size_t index, std::vector<std::wstring>* out) {
    if (d->GetStringList(Param(index), out)) return true;
    checks.typeError = true;
    return false;
  }

  bool IntList(size_t index, std::vector<int>* out) {
    if (d->GetIntList(Param(index), out)) return true;
    checks.typeError = true;
    return false;
  }

  // Accepts a color in two forms: one packed number, or a list of four components that are
  // multiplied by 255. A component of 1.0 gives 255, and 0.5 gives 127.5, which TruncToInt brings
  // to 127.
  bool ReadColor(size_t index, RgbaColor* color) {
    const DataElement* value = Param(index);
    int32_t packed = 0;
    // The packed form is tried first and keeps its bit pattern, so a written -1 becomes
    // 0xFFFFFFFF.
    if (ReadNumber(value, &packed)) {
      *color = RgbaColor(static_cast<uint32_t>(packed));
      return true;
    }
    std::vector<double> parts;
    // A list of the wrong length counts as a type error here; sizeError is kept for two parallel
    // lists whose lengths differ.
    if (!d->GetDoubleList(value, &parts) || parts.size() != 4) {
      checks.typeError = true;
      return false;
    }
    *color = RgbaColor(TruncToInt(parts[0] * 255), TruncToInt(parts[1] * 255), TruncToInt(parts[2] * 255),
                       TruncToInt(parts[3] * 255));
    return true;
  }

  // Ends a handler with at most one report. When both flags are set the type error wins and the
  // size mismatch is not mentioned.
  bool Finish() {
    if (checks.typeError) return d->ReportError("Invalid Paramater Type");
    if (checks.sizeError) return d->ReportError("List Size Mismatch");
    return true;
  }

  FontData* d;
  const ListDataElement& p;
  CommandChecks checks;
};

namespace {

using Runner = FontCommandRunner;

// One row of the command table. paramCount leaves out the command name, so a statement has
// paramCount + 1 elements.
struct CommandSpec {
  size_t paramCount;
  std::function<bool(Runner&)> run;
};

// Commands that store one number in a layer field.
CommandSpec LayerNumber(int32_t FontLayerSpec::*field) {
  // The member pointer is captured by value, since the lambda lives on in the static command table
  // long after this call returns.
  return {2, [field](Runner& r) {
            FontLayerSpec* layer = r.Layer();
            int32_t number = 0;
            // The number is checked even when the layer is missing; the field is written only when
            // both are good.
            if (!ReadNumber(r.Param(2), &number)) {
              r.checks.typeError = true;
            } else if (layer != nullptr) {
              layer->*field = number;
            }
            return r.Finish();
          }};
}

// Builds a command that adds tags to one of a layer's tag lists. Tags are appended, so a second
// statement for the same layer extends the list instead of replacing it.
CommandSpec LayerTags(std::vector<std::wstring> FontLayerSpec::*field) {
  return {2, [field](Runner& r) {
            FontLayerSpec* layer = r.Layer();
            std::vector<std::wstring> tags;
            if (!r.d->GetStringList(r.Param(2), &tags)) {
              r.checks.typeError = true;
            } else if (layer != nullptr) {
              // Upper case is required: ImageFont keeps its own tags in upper case and
              // BuildActiveLayers compares the two with plain equality.
              for (const std::wstring& tag : tags) (layer->*field).push_back(ToUpperWide(tag));
            }
            return r.Finish();
          }};
}

CommandSpec LayerColor(RgbaColor FontLayerSpec::*field) {
  return {2, [field](Runner& r) {
            FontLayerSpec* layer = r.Layer();
            RgbaColor color;
            // ReadColor stands first in the condition so that a bad color is noted even if the
            // layer is missing.
            if (r.ReadColor(2, &color) && layer != nullptr) layer->*field = color;
            return r.Finish();
          }};
}

// The name has to be a single element that IsImmediate does not accept. It is stored in upper
// case, as StoreDefine's other caller does. No check is pending once the name has passed, so
// DefineValue's result is returned directly.
bool RunDefine(Runner& r) {
  const std::wstring* name = SingleText(r.Param(1));
  if (name == nullptr || DescParser::IsImmediate(*name)) {
    r.checks.typeError = true;
    return r.Finish();
  }
  return r.d->DefineValue(ToUpperWide(*name), r.Param(2));
}

// Defines a list of rectangles laid side by side, in the form LayerSetImageMap takes. With the
// rectangle (10, 0, 99, 20) and the widths 5 and 7 it stores (10, 0, 5, 20) and (15, 0, 7, 20).
// The third number must be present, but the widths take its place.
bool RunHorzSpanRectList(Runner& r) {
  const std::wstring* name = SingleText(r.Param(1));
  if (name == nullptr) r.checks.typeError = true;
  std::vector<int> rect;
  std::vector<int> widths;
  if (!r.d->GetIntList(r.Param(2), &rect) || rect.size() != 4) r.checks.typeError = true;
  if (!r.IntList(3, &widths)) r.checks.typeError = true;
  // The code below dereferences name and indexes rect up to 3, so it may run only when the checks
  // above have passed.
  if (r.checks.typeError) return r.Finish();
  auto list = std::make_unique<ListDataElement>();
  int32_t x = rect[0];
  for (int width : widths) {
    auto entry = std::make_unique<ListDataElement>();
    // Numbers go back into text because a SingleDataElement holds a string; readers of the define
    // parse them again.
    for (int value : {x, rect[1], width, rect[3]}) {
      entry->elements.push_back(std::make_unique<SingleDataElement>(StringToWide(FormatString("%d", value))));
    }
    list->elements.push_back(std::move(entry));
    x = WrapAdd(x, width);
  }
  r.d->StoreDefine(ToUpperWide(*name), std::move(list));
  return r.Finish();
}

// The number stored here is the point size an ImageFont starts with when it is built from this
// descriptor.
bool RunSetDefaultPointSize(Runner& r) {
  int32_t number = 0;
  if (!ReadNumber(r.Param(1), &number)) {
    r.checks.typeError = true;
  } else {
    r.d->SetDefaultPointSize(number);
  }
  return r.Finish();
}

bool RunSetCharMap(Runner& r) {
  std::vector<std::wstring> from;
  std::vector<std::wstring> to;
  // Both lists are read before either result is tested, so that a bad first list does not skip the
  // check of the second.
  const bool haveFrom = r.CharList(1, &from);
  const bool haveTo = r.CharList(2, &to);
  if (!haveFrom || !haveTo) return r.Finish();
  // Unequal lists are still applied up to the shorter length: with three source and two target
  // characters, two mappings are made and then the mismatch is reported. The handlers below that
  // pair characters with values work the same way.
  if (from.size() != to.size()) r.checks.sizeError = true;
  for (size_t i = 0; i < std::min(from.size(), to.size()); ++i) {
    if (IsOneChar(from[i]) && IsOneChar(to[i])) {
      r.d->MapCharTo(from[i][0], to[i][0]);
    } else {
      // A pair that is not one character to one character is skipped, and the remaining pairs
      // still take effect.
      r.checks.typeError = true;
    }
  }
  return r.Finish();
}

bool RunCreateLayer(Runner& r) {
  const std::wstring* name = SingleText(r.Param(1));
  if (name == nullptr) {
    r.checks.typeError = true;
    return r.Finish();
  }
  r.d->AddLayer(*name, nullptr);
  return r.Finish();
}

// Makes a layer that starts as a copy of an existing one. Both parameters are checked before
// anything is added, so a bad statement leaves the layer list unchanged.
bool RunCreateLayerFrom(Runner& r) {
  const std::wstring* name = SingleText(r.Param(1));
  FontLayerSpec* source = nullptr;
  if (!r.d->FindLayer(r.Param(2), &source)) r.checks.typeError = true;
  if (name == nullptr) r.checks.typeError = true;
  if (r.checks.typeError) return r.Finish();
  r.d->AddLayer(*name, source);
  return r.Finish();
}

bool RunLayerPointRange(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  int32_t minimum = 0;
  int32_t maximum = 0;
  // Both numbers must be read before either is stored, so a layer never gets half a range.
  // ImageFont treats the bounds as inclusive and a maximum of -1 as no upper limit.
  if (!ReadNumber(r.Param(2), &minimum) || !ReadNumber(r.Param(3), &maximum)) {
    r.checks.typeError = true;
  } else if (layer != nullptr) {
    layer->mMinPointSize = minimum;
    layer->mMaxPointSize = maximum;
  }
  return r.Finish();
}

bool RunLayerSetImage(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::wstring path;
  if (!r.d->GetString(r.Param(2), &path)) r.checks.typeError = true;
  // A missing layer has set typeError too, so past this point layer is not null.
  if (r.checks.typeError) return r.Finish();
  // Paths in a descriptor are relative to the descriptor's own folder, not to the working
  // directory.
  const std::string resolved = ResolveRelativePath(WideToString(path), ExtractFolder(r.d->GetPath(), true));
  FontServices* services = r.d->GetServices();
  // Set by GetSharedImage when this very call read the file. An image that was already in the
  // shared table is therefore not converted again.
  bool loaded = false;
  SharedImageEntry* entry = services != nullptr ? services->GetSharedImage(resolved, std::string(), &loaded) : nullptr;
  // Font data without services ends here as well, with the same report as a file that could not be
  // loaded.
  if (entry == nullptr || entry->mImage == nullptr) return r.d->ReportError("Failed to Load Image");
  // Glyph atlases rarely have many colours; the palette form is smaller.
  if (loaded) entry->mImage->ConvertToPalette();
  layer->mImage.AssignEntry(entry);
  return r.Finish();
}

bool RunLayerSetDrawMode(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  int32_t mode = 0;
  // Modes other than 0 and 1 are reported as a type error and leave the layer's mode unchanged.
  if (!ReadNumber(r.Param(2), &mode) || (mode != 0 && mode != 1)) {
    r.checks.typeError = true;
  } else if (layer != nullptr) {
    layer->mDrawMode = mode;
  }
  return r.Finish();
}

bool RunLayerSetOffset(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<int> offset;
  if (!r.d->GetIntList(r.Param(2), &offset) || offset.size() != 2) {
    r.checks.typeError = true;
  } else if (layer != nullptr) {
    layer->mOffsetX = offset[0];
    layer->mOffsetY = offset[1];
  }
  return r.Finish();
}

bool RunLayerSetCharWidths(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<std::wstring> chars;
  std::vector<int> widths;
  const bool haveChars = r.CharList(2, &chars);
  const bool haveWidths = r.IntList(3, &widths);
  if (layer == nullptr || !haveChars || !haveWidths) return r.Finish();
  if (chars.size() != widths.size()) r.checks.sizeError = true;
  for (size_t i = 0; i < std::min(chars.size(), widths.size()); ++i) {
    if (!IsOneChar(chars[i])) {
      r.checks.typeError = true;
      continue;
    }
    layer->mGlyphs[chars[i][0]].mWidth = widths[i];
    // Maps the character to itself, because ImageFont gives zero width to a character whose
    // mapping is 0. The statements for rectangles, offsets, kerning and orders do not do this, so
    // a glyph needs a width or a SetCharMap entry to be seen.
    r.d->MapCharTo(chars[i][0], chars[i][0]);
  }
  return r.Finish();
}

// Assigns each character its rectangle in the layer image, then works out the layer's default
// height. LayerSetImage must come first in the descriptor, since the rectangles are checked
// against the image's size.
bool RunLayerSetImageMap(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<std::wstring> chars;
  ListDataElement rects;
  const bool haveChars = r.CharList(2, &chars);
  const bool haveRects = r.d->GetList(r.Param(3), &rects);
  if (!haveRects) r.checks.typeError = true;
  if (layer == nullptr || !haveChars || !haveRects) return r.Finish();
  if (chars.size() != rects.elements.size()) r.checks.sizeError = true;
  Image* image = layer->mImage.GetImage();
  if (image == nullptr) return r.d->ReportError("Layer image not set");
  for (size_t i = 0; i < std::min(chars.size(), rects.elements.size()); ++i) {
    std::vector<int> rect;
    const DataElement* element = rects.elements[i].get();
    if (!IsOneChar(chars[i]) || !element->isList || !r.d->GetIntList(element, &rect) || rect.size() != 4) {
      r.checks.typeError = true;
      continue;
    }
    // The sums are made in 64 bits so that large values cannot overflow past the check. A right
    // edge equal to the width is allowed: in an image 100 wide, x 90 with width 10 passes and
    // width 11 does not.
    if (rect[0] < 0 || rect[1] < 0 || int64_t{rect[0]} + rect[2] > image->GetWidth() ||
        int64_t{rect[1]} + rect[3] > image->GetHeight()) {
      // Stops the statement at once. Rectangles already stored stay, and mDefaultHeight keeps its
      // previous value.
      return r.d->ReportError("Image rectangle out of bounds");
    }
    layer->mGlyphs[chars[i][0]].mImageRect = IntRect(rect[0], rect[1], rect[2], rect[3]);
  }
  // The default height is the lowest glyph bottom over the whole layer, including glyphs from
  // earlier statements: an offset of 2 and a height of 14 give 16. Offsets count if they were set
  // before this statement, as LayerSetCharOffsets does not recompute it. ImageFont uses this
  // height when mHeight is 0.
  int64_t mapHeight = 0;
  for (const auto& [ch, glyph] : layer->mGlyphs) {
    mapHeight = std::max(mapHeight, int64_t{glyph.mOffsetY} + glyph.mImageRect.mHeight);
  }
  layer->mDefaultHeight = ClampToInt(mapHeight);
  return r.Finish();
}

bool RunLayerSetCharOffsets(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<std::wstring> chars;
  ListDataElement offsets;
  const bool haveChars = r.CharList(2, &chars);
  const bool haveOffsets = r.d->GetList(r.Param(3), &offsets);
  if (!haveOffsets) r.checks.typeError = true;
  if (layer == nullptr || !haveChars || !haveOffsets) return r.Finish();
  if (chars.size() != offsets.elements.size()) r.checks.sizeError = true;
  for (size_t i = 0; i < std::min(chars.size(), offsets.elements.size()); ++i) {
    std::vector<int> offset;
    const DataElement* element = offsets.elements[i].get();
    if (!IsOneChar(chars[i]) || !element->isList || !r.d->GetIntList(element, &offset) || offset.size() != 2) {
      r.checks.typeError = true;
      continue;
    }
    // Indexing creates the record if the character has none yet, so offsets may be given before
    // widths or rectangles.
    GlyphRecord& glyph = layer->mGlyphs[chars[i][0]];
    glyph.mOffsetX = offset[0];
    glyph.mOffsetY = offset[1];
  }
  return r.Finish();
}

bool RunLayerSetKerningPairs(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<std::wstring> pairs;
  std::vector<int> offsets;
  const bool havePairs = r.CharList(2, &pairs);
  const bool haveOffsets = r.IntList(3, &offsets);
  if (layer == nullptr || !havePairs || !haveOffsets) return r.Finish();
  if (pairs.size() != offsets.size()) r.checks.sizeError = true;
  for (size_t i = 0; i < std::min(pairs.size(), offsets.size()); ++i) {
    if (pairs[i].size() != 2) {
      r.checks.typeError = true;
      continue;
    }
    // The offset is kept with the first character and keyed by the second. For the pair "AV" with
    // -2, the record of A holds -2 under V, which is how CharWidthKern looks it up from the
    // previous character.
    layer->mGlyphs[pairs[i][0]].mKerningOffsets[pairs[i][1]] = offsets[i];
  }
  return r.Finish();
}

bool RunLayerSetCharOrders(Runner& r) {
  FontLayerSpec* layer = r.Layer();
  std::vector<std::wstring> chars;
  std::vector<int> orders;
  const bool haveChars = r.CharList(2, &chars);
  const bool haveOrders = r.IntList(3, &orders);
  if (layer == nullptr || !haveChars || !haveOrders) return r.Finish();
  if (chars.size() != orders.size()) r.checks.sizeError = true;
  for (size_t i = 0; i < std::min(chars.size(), orders.size()); ++i) {
    if (!IsOneChar(chars[i])) {
      r.checks.typeError = true;
      continue;
    }
    layer->mGlyphs[chars[i][0]].mOrder = orders[i];
  }
  return r.Finish();
}

// The table is built once, on the first call, and shared from then on. Names are matched exactly,
// including case, unlike layer and define names, which are stored in upper case.
const std::map<std::wstring, CommandSpec>& Commands() {
  static const std::map<std::wstring, CommandSpec> commands = {
      {L"Define", {2, RunDefine}},
      {L"CreateHorzSpanRectList", {3, RunHorzSpanRectList}},
      {L"SetDefaultPointSize", {1, RunSetDefaultPointSize}},
      {L"SetCharMap", {2, RunSetCharMap}},
      {L"CreateLayer", {1, RunCreateLayer}},
      {L"CreateLayerFrom", {2, RunCreateLayerFrom}},
      {L"LayerRequireTags", LayerTags(&FontLayerSpec::mRequiredTags)},
      {L"LayerExcludeTags", LayerTags(&FontLayerSpec::mExcludedTags)},
      {L"LayerPointRange", {3, RunLayerPointRange}},
      {L"LayerSetPointSize", LayerNumber(&FontLayerSpec::mPointSize)},
      {L"LayerSetHeight", LayerNumber(&FontLayerSpec::mHeight)},
      {L"LayerSetImage", {2, RunLayerSetImage}},
      {L"LayerSetDrawMode", {2, RunLayerSetDrawMode}},
      {L"LayerSetColorMult", LayerColor(&FontLayerSpec::mColorMult)},
      {L"LayerSetColorAdd", LayerColor(&FontLayerSpec::mColorAdd)},
      {L"LayerSetAscent", LayerNumber(&FontLayerSpec::mAscent)},
      {L"LayerSetAscentPadding", LayerNumber(&FontLayerSpec::mAscentPadding)},
      {L"LayerSetLineSpacingOffset", LayerNumber(&FontLayerSpec::mLineSpacingOffset)},
      {L"LayerSetOffset", {2, RunLayerSetOffset}},
      {L"LayerSetCharWidths", {3, RunLayerSetCharWidths}},
      {L"LayerSetSpacing", LayerNumber(&FontLayerSpec::mSpacing)},
      {L"LayerSetImageMap", {3, RunLayerSetImageMap}},
      {L"LayerSetCharOffsets", {3, RunLayerSetCharOffsets}},
      {L"LayerSetKerningPairs", {3, RunLayerSetKerningPairs}},
      {L"LayerSetBaseOrder", LayerNumber(&FontLayerSpec::mBaseOrder)},
      {L"LayerSetCharOrders", {3, RunLayerSetCharOrders}},
  };
  return commands;
}

}  // namespace

// Runs one parsed statement: the first element picks the handler and the rest are its parameters.
// An empty statement, or one that starts with a list, is reported as an unknown command.
bool FontData::HandleCommand(const ListDataElement& params) {
  const std::wstring* name = params.elements.empty() ? nullptr : SingleText(params.elements[0].get());
  if (name == nullptr) return ReportError("Unknown Command");
  auto found = Commands().find(*name);
  if (found == Commands().end()) return ReportError("Unknown Command");
  // Handlers index their parameters without a range check and rely on this exact count.
  if (params.elements.size() != found->second.paramCount + 1) return ReportError("Invalid Number of Parameters");
  FontCommandRunner runner(this, params);
  return found->second.run(runner);
}

bool FontData::DefineValue(const std::wstring& upperName, const DataElement* value) {
  // The old value goes before the new one is resolved, so a list that fails to resolve leaves the
  // name undefined.
  defines_.erase(upperName);
  if (value->isList) {
    auto resolved = std::make_unique<ListDataElement>();
    if (!ResolveList(static_cast<const ListDataElement&>(*value), resolved.get())) return false;
    defines_[upperName] = std::move(resolved);
    return true;
  }
  // A value that names another define is replaced by a copy of what that define holds now;
  // redefining the other one later does not change this entry.
  if (DataElement* existing = FindDefine(static_cast<const SingleDataElement*>(value)->value)) {
    defines_[upperName] = existing->Duplicate();
  } else {
    defines_[upperName] = value->Duplicate();
  }
  return true;
}

void FontData::StoreDefine(const std::wstring& upperName, std::unique_ptr<DataElement> value) {
  defines_[upperName] = std::move(value);
}

// Appends a new layer, blank or copied from source, and indexes it by its upper-case name. The
// index holds plain pointers into mLayers, so the elements must keep their addresses while layers
// are added.
void FontData::AddLayer(const std::wstring& name, const FontLayerSpec* source) {
  if (source != nullptr) {
    mLayers.emplace_back(*source);
  } else {
    mLayers.emplace_back(this);
  }
  FontLayerSpec& layer = mLayers.back();
  const std::wstring upper = ToUpperWide(name);
  // The layer has already been appended, so a duplicate name leaves it in the list without a name,
  // and the index goes on pointing to the first layer. The name is cleared because a copied layer
  // would otherwise carry its source's.
  if (mLayerIndex.count(upper) != 0) {
    layer.mName.clear();
    ReportError("Layer Already Exists");
    return;
  }
  layer.mName = upper;
  mLayerIndex[upper] = &layer;
}

}  // namespace Orvo
