#include "compiler/conversion.h"

#include <algorithm>
#include <bit>

#include "compiler/brace_codes.h"
#include "compiler/description.h"
#include "macro/char_maps.h"
#include "macro/header.h"

namespace compiler {
namespace {

using macro::Word;

constexpr uint8_t kCtrlZ = 0x1A;

constexpr size_t kWordBufferBytes = kWordBufferSize * sizeof(Word);

// The word buffer for the next block: room in the macro file's own buffer
// where the io has it, so that the block is written without a copy, else
// the state's own.
Word* NextWordBuffer(CompilerState& state, ConversionIo& io) {
  if constexpr (std::endian::native == std::endian::little) {
    if (uint8_t* room = io.MacroRoom(kWordBufferBytes)) return reinterpret_cast<Word*>(room);
  }
  state.ownWords.resize(kWordBufferSize);
  return state.ownWords.data();
}

// Writes the first count words of the buffer, low byte first.
bool WriteWords(ConversionIo& io, const Word* words, int count) {
  const size_t bytes = size_t(count) * 2;
  if constexpr (std::endian::native == std::endian::little) {
    return io.WriteMacro(reinterpret_cast<const uint8_t*>(words), bytes);
  } else {
    std::vector<uint8_t> out(bytes);
    for (int i = 0; i < count; ++i) {
      out[size_t(i) * 2] = macro::LowByte(words[size_t(i)]);
      out[size_t(i) * 2 + 1] = macro::HighByte(words[size_t(i)]);
    }
    return io.WriteMacro(out.data(), bytes);
  }
}

void Store(CompilerState& state, Word word) { state.words[size_t(state.wordIndex++)] = word; }

// A word of the place search has been stored; its text begins at position.
void NotePlace(CompilerState& state, int position) {
  WordPlaceSearch& search = *state.placeSearch;
  while (search.found < search.wanted.size() && search.wanted[search.found] <= search.place) {
    search.offsets.push_back(state.textOrigin + position - 1);
    ++search.found;
  }
  ++search.place;
}

bool SearchDone(const CompilerState& state) {
  return state.placeSearch && state.placeSearch->found == state.placeSearch->wanted.size();
}

// reportStart: the 1-based position in the chunk where the report text begins.
void Record(CompilerState& state, ConversionIo& io, const Resolution& resolution,
            int reportStart) {
  if (resolution.reportText)
    io.RecordUnknownCode(*resolution.reportText, state.textOrigin + reportStart - 1);
}

// The comments the last scan found, as source offsets. The one a chunk left
// open goes on in the next, behind the "{:}" the reader put in front of it.
void NoteComments(CompilerState& state) {
  CommentSearch& search = *state.commentSearch;
  for (const ChunkComment& c : search.inChunk) {
    const int64_t from = state.textOrigin + c.from - 1;
    const int64_t to = c.to == 0 ? -1 : state.textOrigin + c.to - 1;
    if (!search.spans.empty() && search.spans.back().to < 0 && c.from == 1)
      search.spans.back().to = to;
    else if (search.spans.size() < search.limit) search.spans.push_back({from, to});
  }
  search.inChunk.clear();
}

// How a scan of the current chunk ended.
enum class ChunkEnd { kNextChunk, kSourceDone, kWriteFailed };

// Scans the chunk in state.text from position 1, acting on every result.
ChunkEnd ScanStep(CompilerState& state, ConversionIo& io) {
  int position = 1;
  for (;;) {
    // The place search stores one word a step, at the buffer's last word.
    const int stepStart = position;
    if (state.placeSearch) {
      if (SearchDone(state)) return ChunkEnd::kSourceDone;
      state.wordIndex = kBodyCapacity - 1;
    }
    const ScanResult result =
        ScanChunk(state.scanner, state.text, position, state.words, state.wordIndex);
    if (state.commentSearch) NoteComments(state);
    if (state.placeSearch && state.wordIndex == kBodyCapacity)
      NotePlace(state, SkipSilentBytes(state.scanner, state.text, stepStart));
    switch (result) {
      case kBraceToken: {
        std::string_view token = LastToken(state.scanner);
        if (int(token.size()) + position + 1 >= int(state.text.size()) && !state.endOfSource) {
          state.carry = state.text.substr(size_t(position - 1));
          return ChunkEnd::kNextChunk;
        }
        Resolution resolution = ResolveBraceToken(state.text, position, token);
        Record(state, io, resolution, position);
        Store(state, resolution.word);
        if (state.placeSearch) NotePlace(state, position);
        position = resolution.position;
        break;
      }
      case kClosingBrace: {
        // The report text of a stray "}" ends with it.
        Resolution resolution = ResolveClosingBrace(state.text, position);
        Record(state, io, resolution,
               position + 1 - int(resolution.reportText ? resolution.reportText->size() : 0));
        Store(state, resolution.word);
        if (state.placeSearch) NotePlace(state, position);
        position = resolution.position;
        break;
      }
      case kOpenComment:
        state.openComment = true;
        [[fallthrough]];
      case kEndOfText:
        return state.endOfSource ? ChunkEnd::kSourceDone : ChunkEnd::kNextChunk;
      case kEndMark:
        if (state.endOfSource) return ChunkEnd::kSourceDone;
        Store(state, macro::ControlCharacterWord(kCtrlZ));
        if (state.placeSearch) NotePlace(state, position);
        ++position;
        break;
      case kBufferFull:
        if (state.placeSearch) {
          ++position;
          break;
        }
        if (!WriteWords(io, state.words, state.wordIndex)) return ChunkEnd::kWriteFailed;
        ++position;
        state.words = NextWordBuffer(state, io);
        state.wordIndex = 0;
        break;
    }
  }
}

}  // namespace

bool ConvertPair(CompilerState& state, ConversionIo& io) {
  state.words = NextWordBuffer(state, io);
  std::fill_n(state.words, kWordBufferSize, Word{0});  // a fresh, zero-filled buffer for every pair
  macro::BuildHeader(state.words);
  state.wordIndex = macro::kFirstBodyWord;
  state.carry.clear();
  state.scanner.comments = state.commentSearch ? &state.commentSearch->inChunk : nullptr;
  bool descriptionPending = true;
  for (;;) {
    NextChunk(state.reader, state.scanner, io, state.text, state.endOfSource, state.openComment);
    state.textOrigin = state.reader.textOrigin;
    if (!state.carry.empty()) {
      state.text.insert(0, state.carry);
      state.textOrigin -= int64_t(state.carry.size());
      state.carry.clear();
    }
    if (descriptionPending) {
      std::string description = TakeDescription(state.text, state.reader.document);
      if (!description.empty())
        state.wordIndex = macro::PlaceDescription(state.words, description);
      descriptionPending = false;
    }
    ChunkEnd end = ScanStep(state, io);
    if (end == ChunkEnd::kWriteFailed) return false;
    if (end == ChunkEnd::kSourceDone) break;
  }
  state.words[size_t(state.wordIndex)] = macro::kEndOfBody;
  return WriteWords(io, state.words, state.wordIndex + 1) && io.FinishMacro();
}

SourceKind ConvertSource(CompilerState& state, ConversionIo& io) {
  SourceKind kind = RecogniseSource(state.reader, io, state.text);
  if (kind == SourceKind::kAscii || kind == SourceKind::kDocument) ConvertPair(state, io);
  return kind;
}

}  // namespace compiler
