#include "compiler/conversion.h"

#include <algorithm>
#include <bit>
#include <cstring>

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
  while (search.found.size() < search.wanted.size() &&
         search.wanted[search.found.size()] <= search.place) {
    WordPlace& found = search.found.emplace_back();
    found.offset = state.textOrigin + position - 1;
    if (state.countLines)
      found.line = state.lines.PlaceOf(state.text, state.textOrigin, found.offset);
  }
  ++search.place;
}

bool SearchDone(const CompilerState& state) {
  return state.placeSearch && state.placeSearch->found.size() == state.placeSearch->wanted.size();
}

// The words the place search lets the next scan store: those before the
// next wanted word, at full speed, or that word alone.
int SearchStep(const WordPlaceSearch& search) {
  const int64_t before = search.wanted[search.found.size()] - search.place;
  return int(std::clamp<int64_t>(before, 1, kBodyCapacity));
}

// Tells the lost text of the chunk that stands before offset.
void TellLost(CompilerState& state, ConversionIo& io, int64_t offset) {
  for (; state.lostTold < state.lost.size() && state.lost[state.lostTold].first < offset;
       ++state.lostTold) {
    const auto& [at, what] = state.lost[state.lostTold];
    io.FoundLostText(what, state.lines.PlaceOf(state.text, state.textOrigin, at));
  }
}

// The no-break spaces (0xFF) of the chunk's text from fresh on, outside the
// description, become blanks.
void BlankNoBreakSpaces(std::string& text, size_t fresh, const DescriptionSpan& description) {
  for (size_t at = text.find('\xFF', fresh); at != std::string::npos;
       at = text.find('\xFF', at + 1))
    if (at < description.start || at >= description.start + description.length) text[at] = ' ';
}

// Finds what the chunk's text from fresh on (its NULs where it may hold
// them), and its description, lose.
void FindLost(CompilerState& state, size_t fresh, const DescriptionSpan& description,
              bool mayHoldNul) {
  state.lost.clear();
  state.lostTold = 0;
  const std::string_view text(state.text);
  const auto inDescription = [&](size_t at) {
    return at >= description.start && at < description.start + description.length;
  };
  if (!state.reader.document && mayHoldNul)  // a document's text holds NULs of its own
    for (size_t at = text.find('\0', fresh); at != std::string_view::npos;
         at = text.find('\0', at + 1))
      if (!inDescription(at))
        state.lost.emplace_back(state.textOrigin + int64_t(at), LostText::kNulByte);
  const size_t kept = std::min(description.length, size_t(macro::kMaxDescription));
  for (size_t i = description.start; i < description.start + kept; ++i)
    if (uint8_t(text[i]) < 0x20 && text[i] != '\t') {
      state.lost.emplace_back(state.textOrigin + int64_t(i), LostText::kControlInDescription);
      break;
    }
  if (description.length > kept)
    state.lost.emplace_back(state.textOrigin + int64_t(description.start + kept),
                            LostText::kDescriptionCut);
  std::sort(state.lost.begin(), state.lost.end());
}

// reportStart: the 1-based position in the chunk where the report text
// begins; codeStart: where the code stands.
void Record(CompilerState& state, ConversionIo& io, const Resolution& resolution, int reportStart,
            int codeStart) {
  if (!resolution.reportText) return;
  const std::string& report = *resolution.reportText;
  UnknownCodeFound found{report, state.textOrigin + reportStart - 1, report, {}};
  if (resolution.reportCut)
    found.code = std::string_view(state.text).substr(size_t(reportStart - 1), report.size() + 1);
  if (state.countLines) {
    const int64_t at = state.textOrigin + codeStart - 1;
    TellLost(state, io, at);
    found.place = state.lines.PlaceOf(state.text, state.textOrigin, at);
  }
  io.FoundUnknownCode(found);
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
    // The place search stores the words of a step at the buffer's end.
    const int stepStart = position;
    int stepFirst = 0;
    if (state.placeSearch) {
      if (SearchDone(state)) return ChunkEnd::kSourceDone;
      stepFirst = state.wordIndex = kBodyCapacity - SearchStep(*state.placeSearch);
    }
    const ScanResult result =
        ScanChunk(state.scanner, state.text, position, state.words, state.wordIndex);
    if (state.commentSearch) NoteComments(state);
    if (state.placeSearch) {
      if (stepFirst == kBodyCapacity - 1 && state.wordIndex == kBodyCapacity) {
        NotePlace(state, SkipSilentBytes(state.scanner, state.text, stepStart));
      } else {
        state.placeSearch->place += state.wordIndex - stepFirst;  // none of them wanted
      }
    }
    switch (result) {
      case kBraceToken: {
        std::string_view token = LastToken(state.scanner);
        if (int(token.size()) + position + 1 >= int(state.text.size()) && !state.endOfSource) {
          state.carry = state.text.substr(size_t(position - 1));
          return ChunkEnd::kNextChunk;
        }
        Resolution resolution = ResolveBraceToken(state.text, position, token);
        Record(state, io, resolution, position, position);
        Store(state, resolution.word);
        if (state.placeSearch) NotePlace(state, position);
        position = resolution.position;
        break;
      }
      case kClosingBrace: {
        // The report text of a stray "}" ends with it.
        Resolution resolution = ResolveClosingBrace(state.text, position);
        Record(state, io, resolution,
               position + 1 - int(resolution.reportText ? resolution.reportText->size() : 0),
               position);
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
  std::memset(state.words, 0, kWordBufferBytes);  // a fresh, zero-filled buffer for every pair
  macro::BuildHeader(state.words);
  state.wordIndex = macro::kFirstBodyWord;
  state.carry.clear();
  state.scanner.comments = state.commentSearch ? &state.commentSearch->inChunk : nullptr;
  bool descriptionPending = true;
  state.lines = LineCounter();
  // A text's NULs, no-break spaces and line ends are found as its bytes are
  // read.
  const ReadAhead& ahead = state.reader.ahead;
  if (!state.reader.document && !state.reader.started &&
      ahead.taken == int64_t(state.text.size()) && (state.countLines || state.noBreakSpaceIsBlank))
    StartSurvey(state.reader, state.text);
  for (;;) {
    NextChunk(state.reader, state.scanner, io, state.text, state.endOfSource, state.openComment);
    state.textOrigin = state.reader.textOrigin;
    const size_t fresh = state.carry.size();  // the carried bytes were looked at before
    if (!state.carry.empty()) {
      state.text.insert(0, state.carry);
      state.textOrigin -= int64_t(state.carry.size());
      state.carry.clear();
    }
    DescriptionSpan span;
    if (descriptionPending) {
      const std::string before = state.countLines ? state.text : std::string();
      std::string description = TakeDescription(state.text, state.reader.document, &span);
      // The description's line is blanked out in place; its line end counts.
      for (size_t i = 0; i < before.size(); ++i)
        if (before[i] == '\n' && state.text[i] != '\n')
          state.lines.KeepLineEnd(state.textOrigin + int64_t(i));
      if (!description.empty())
        state.wordIndex = macro::PlaceDescription(state.words, description);
      descriptionPending = false;
    }
    const bool surveyed = ahead.surveying && !state.reader.document;
    const bool nulOrFf = !surveyed || ahead.survey.nulOrFf;
    if (state.noBreakSpaceIsBlank && !state.reader.document && nulOrFf)
      BlankNoBreakSpaces(state.text, fresh, span);
    if (state.countLines) FindLost(state, fresh, span, nulOrFf);
    ChunkEnd end = ScanStep(state, io);
    if (state.countLines) {  // a carried token is counted with the next chunk
      TellLost(state, io, INT64_MAX);
      const std::string_view counted =
          std::string_view(state.text).substr(0, state.text.size() - state.carry.size());
      // The survey has counted the bytes taken behind these too: a carried
      // token, which it takes as it is while that holds no LF, and a CR.
      if (surveyed && state.carry.find('\n') == std::string::npos)
        state.lines.CountedTo(state.textOrigin + int64_t(counted.size()), ahead.survey.lineEnds,
                              ahead.survey.lastLineEnd);
      else state.lines.CountAll(counted, state.textOrigin);
    }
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
