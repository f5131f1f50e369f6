#pragma once
// compiler/: KL's core: source reader, document stripper, scanner, brace codes: bytes to words.
// May use: macro/ and text/ only; it talks to the world through ConversionIo.
#include <string>
#include <vector>

#include "compiler/conversion_io.h"
#include "compiler/reader.h"
#include "compiler/scanner.h"
#include "compiler/source_positions.h"
#include "macro/words.h"

namespace compiler {

// A search for the source offsets of body words: the compile runs at full
// speed up to a wanted word, stores that one alone and notes where its text
// begins (and, with countLines, its line and column).
struct WordPlaceSearch {
  std::vector<int64_t> wanted;   // body places (0 = the body's first word), ascending
  std::vector<WordPlace> found;  // of the wanted places found so far; lines with countLines
  int64_t place = 0;             // the body place of the next word
};

// The "{:}" comments of a source, when asked for: where each "{" and its
// "~" stand as source offsets (to -1 for one that runs to the end), in
// order, at most limit of them.
struct CommentSpan {
  int64_t from;
  int64_t to;
};
struct CommentSearch {
  size_t limit = SIZE_MAX;
  std::vector<CommentSpan> spans;
  std::vector<ChunkComment> inChunk;  // found by the scan of the current chunk
};

// The compiler's state for one program run.
struct CompilerState {
  macro::Word* words = nullptr;    // the word buffer of kWordBufferSize words: ownWords,
  std::vector<macro::Word> ownWords;  // or room in the macro file's buffer (MacroRoom)
  int wordIndex = 0;
  std::string text;                // the current chunk
  bool endOfSource = false;
  bool openComment = false;
  std::string carry;               // a brace token cut by the chunk's end
  int64_t textOrigin = 0;          // the source offset of text[0] (see ReaderState)
  ScannerState scanner;
  ReaderState reader;
  bool countLines = false;  // unknown codes and lost text are found with their places
  LineCounter lines;
  std::vector<std::pair<int64_t, LostText>> lost;  // of the chunk, by source offset
  size_t lostTold = 0;
  bool noBreakSpaceIsBlank = false;        // in a text, 0xFF (which a macro cannot hold) is a blank
  WordPlaceSearch* placeSearch = nullptr;  // set only to find word places
  CommentSearch* commentSearch = nullptr;  // set only to find comments
};

// Compiles the source that RecogniseSource has just examined (its first block
// in state.text) into the macro file, through a fresh zero-filled word
// buffer. False when a macro write failed; the macro file is left as far as
// it was written.
bool ConvertPair(CompilerState& state, ConversionIo& io);

// The whole conversion as the core sees it: recognise, then compile an ASCII
// source or a document. Gives the kind found; nothing is written for a
// refused or empty source.
SourceKind ConvertSource(CompilerState& state, ConversionIo& io);

}  // namespace compiler
