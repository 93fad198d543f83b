#pragma once
// The engine of one 8-bit RISC assembly: input stack and reader, lexer,
// expressions, symbols, statements, macros, encoder and the output writers.
// Internal to the library; the public face is risc8assembler.h.
//
// Everything works on 8-bit text held in std::string (bytes as read), so a
// line costs no conversion; QString appears only at the edges (paths and the
// result).
#include "emudesk/asm8/risc8assembler.h"
#include "emudesk/asm8/symboltable.h"

#include <QIODevice>
#include <QString>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace emudesk::asm8::detail {

// Token kinds.
enum TokenKind : int {
    TInvalid = 0,
    TEoi = 1,
    TEol = 2,
    TColon = 3,
    TDot = 4,
    TDollar = 5,
    TComma = 6,
    TLParen = 7,
    TRParen = 8,
    TLBracket = 9,
    TRBracket = 10,
    TAssign = 11,
    TEqual = 12,
    TNotEqual = 13,
    TLess = 14,
    TLessEqual = 15,
    TGreater = 16,
    TGreaterEqual = 17,
    TPlus = 18,
    TMinus = 19,
    TStar = 20,
    TSlash = 21,
    TPercent = 22,
    TAmp = 23,
    TBar = 24,
    TCaret = 25,
    TTilde = 26,
    TShl = 27,
    TShr = 28,
    TBackslash = 29,
    TIdent = 30,
    TLocal = 31,
    TNumber = 32,
    TString = 33,
    // Keywords: 34 + position in the keyword table.
    KInclude = 34,
    KMacro = 35,
    KEndm = 36,
    KExitm = 37,
    KIf = 38,
    KElse = 39,
    KEndif = 40,
    KEqu = 41,
    KSet = 42,
    KEnd = 43,
    KOrg = 44,
    KDs = 45,
    KEdata = 46,
    KDt = 47,
    KData = 48,
    KCblock = 49,
    KEndc = 50,
    KConfig = 51,
    KPicid = 52,
    KDevice = 53,
    KDefined = 54,
    KHibyte = 55,
    KStreq = 56,
    KStreqcase = 57,
    KIsstr = 58,
    KChrval = 59,
    KOpt = 60,
    KLocal = 61,
    KEndlocal = 62,
    KError = 63,
    KFirstMnemonic = 64,
    KSetType = 180,
    KLast = 180,
};

// The keyword's kind for an identifier text (compared without regard to
// case), or TIdent.
int keywordKind(const char* text, std::size_t length);
// The keyword's word as written in the table ("addwfc").
const char* keywordText(int kind);

enum class CoreType { Bit12, Bit14, Bit16NoMul, Bit16 };
enum class OrgMode { None, Code, Register, Eeprom };

constexpr std::uint32_t kEmpty = 0xFFFFF;
constexpr int kProgramCells = 16384;
constexpr int kEepromCells = 256;
constexpr int kRegisterFileSize = 512;
constexpr int kLineBuffer = 256;   // bytes, the line end included

struct Token {
    int kind = TEol;
    std::string text;        // identifiers, local identifiers, strings
    std::int32_t value = 0;  // numbers
    int column = 0;          // where it started (for a local name: the "=")
    int start = 0;           // first character in the line buffer
    int length = 0;          // characters in the line buffer
};

struct FileText {
    std::string bytes;
};

struct Input {
    enum Kind { File, Macro } kind = File;
    // File.
    std::shared_ptr<const FileText> file;
    std::size_t position = 0;
    std::string name;   // as opened
    QString path;       // resolved
    // Macro expansion.
    Symbol* macro = nullptr;
    std::size_t nextBodyLine = 0;
    std::vector<std::string> arguments;
    int invocation = 0;

    int lineCount = 0;
    int ifDepthAtPush = 0;
    bool config = false;
    int caller = 0;   // the line that included the file or called the macro (0: the main source)
};

struct Patch {
    Symbol* symbol;
    int address;
    bool highByte;
    bool jump;
    int line;   // the line that named the symbol (Engine::m_lineSerial)
};

struct LocalBlock {
    SymbolTable table;
    std::vector<Patch> patches;
    int line = 0;   // the LOCAL line
};

// Listing line flags.
enum ListFlag : unsigned {
    LAddress = 1,
    LCode = 2,
    LEeprom = 4,
    LUnresolved = 8,
    LValue = 16,
    LWordList = 32,
};

class Engine {
public:
    Engine();

    // --- the command ---
    Risc8AssemblyResult run(const Risc8AssemblyRequest& request);

private:
    // --- diagnostics (report kinds) ---
    void errorAbandon(const std::string& message);
    void errorContinue(const std::string& message);
    void warning(const std::string& message);
    void fatal(const std::string& message);
    // The same of a line other than the current one (a block's opening
    // line, where its end is missing; the line that named a label never
    // defined).
    void errorContinueAbout(int line, const std::string& message);
    void fatalAbout(int line, const std::string& message);
    void report(Risc8Diagnostic::Kind kind, const std::string& message);
    void abandonLine();
    void writeLocationLines(Risc8Diagnostic& d);
    void messageLine(std::string_view line, bool toListing);

    // --- reader ---
    [[nodiscard]] bool readLine();
    void readChar();
    void dropRestOfLine();
    void endOfLineToken();
    void nextToken();
    void lexNumber();
    void lexRadixNumber(int base);
    void lexIdentifier(bool local);
    int peekChar(int offset) const;   // character offset places after the lookahead
    std::string_view restOfLine() const;  // the lookahead and the characters after it
    void substituteMacroLine(Input& in, const std::string& body);

    // --- input stack ---
    [[nodiscard]] bool openFile(const std::string& name, bool fatalOpen);
    [[nodiscard]] static bool isReadableSource(const QString& path, QString& error);
    [[nodiscard]] bool loadFile(const std::string& name, std::shared_ptr<const FileText>& text, QString& path,
                  QString& error);
    QString resolvePath(const std::string& name) const;
    void endInput();
    void pushInput(Input&& in);
    [[nodiscard]] bool canPush() const;

    // --- expressions and symbols ---
    [[nodiscard]] bool evaluate(std::int32_t& value);
    std::int32_t parseComparison();
    std::int32_t parseSum();
    std::int32_t parseProduct();
    std::int32_t parseUnary();
    std::int32_t parsePrimary();
    void expressionFailure(const std::string& message);
    [[nodiscard]] bool expectToken(int kind, const char* message);
    Symbol* lookup(const std::string& name, bool local);
    Symbol* create(const std::string& name, bool local);
    std::int32_t currentLocation() const;

    // --- statements ---
    void statementLoop();
    void statement();
    void endCheck();
    void dropToEndOfLine();
    void defineLabel(Symbol* existing, const std::string& name, bool local);
    [[nodiscard]] bool defineConstant(const std::string& name, bool local, bool setVariable);
    void statementOrg();
    void statementDs();
    void statementCblock(bool hasLabel);
    void statementEdata();
    void placeEepromByte(std::int32_t value);
    void statementPicid();
    void statementSetType();
    [[nodiscard]] bool statementOpt();
    void statementEndlocal();
    void statementIf(bool hasLabel);
    void statementElse(bool hasLabel);
    void statementEndif(bool hasLabel);
    int skipConditional();
    // m_ifDepth changed, m_ifLines with it.
    void openIf(int line);
    void closeIf();
    void setIfDepth(int depth);
    [[nodiscard]] bool ifOpenInCurrentInput() const;

    // --- macros, include and device files, CONFIG ---
    void defineMacro(const std::string& name);
    void expandMacro(Symbol* macro);
    void pushExpansion(Symbol* macro, std::vector<std::string>&& arguments, bool config);
    void statementInclude();
    void statementDevice();
    void statementConfig();
    void statementExitm();
    void finishConfig();

    // --- encoder ---
    [[nodiscard]] bool assembleInstruction(int keyword);
    [[nodiscard]] bool emitWord(std::uint32_t word);
    [[nodiscard]] bool createPatch(Symbol* symbol, bool jump, bool highByte);
    [[nodiscard]] bool operandF(std::int32_t& reg);
    [[nodiscard]] bool operandLiteral(std::int32_t& literal, bool& unresolved, Symbol*& patchSymbol, bool& high);
    [[nodiscard]] bool operandAddress(std::int32_t& address, Symbol*& patchSymbol);
    void resolvePatches(std::vector<Patch>& patches, bool local);

    // --- listing, totals, HEX, symbol table ---
    void writeListingLine(bool skipMarker = false);
    void writeHeader(const QString& sourceName, const QDateTime& stamp);
    void writeTotals();
    void writeHex();
    void hexRecord(int address, const std::uint32_t* words, int count);
    void writeSymbolTable(Risc8AssemblyResult& result);
    void listingText(std::string_view text);   // raw text into the listing
    void listingEnd();                          // a line end into the listing
    static void flush(std::string& buffer, QIODevice* device);

    // --- state ---
    QString m_baseFolder;
    std::function<void(const QString&)> m_onMessageLine;

    // outputs: the listing and the message file go to their files in
    // blocks, so memory stays small whatever the size of the source
    std::string m_listing;
    std::string m_dos;
    std::string m_hex;
    QIODevice* m_listingDevice = nullptr;
    QIODevice* m_dosDevice = nullptr;
    bool m_listingOpen = false;
    bool m_dosOpen = false;
    bool m_hexOpen = false;
    int m_listingLines = 0;
    QStringList m_messageLines;
    QList<Risc8Diagnostic> m_diagnostics;
    // Each line read (of a file or a macro expansion) by its number in the
    // order read, from 1: the listing line it got (index, -1 for none), and
    // the line each diagnostic is about.
    int m_lineSerial = 0;
    std::vector<int> m_listingIndexOf;
    std::vector<int> m_callerOf;   // the line that included or called each line's input (0: none)
    std::vector<int> m_diagnosticLines;
    int m_aboutLine = 0;   // the line the next report is about, where not the current one

    // counts and flags
    int m_errors = 0;
    int m_warnings = 0;
    bool m_stop = false;
    bool m_abandoned = false;
    bool m_expressionError = false;
    bool m_endSeen = false;
    Symbol* m_labelSymbol = nullptr;   // the label of the current statement

    // reader
    std::vector<Input> m_inputs;
    char m_line[kLineBuffer + 8];
    int m_lineLength = 0;
    int m_pos = 0;             // index of the character after the lookahead
    bool m_cursorNone = true;
    int m_ch = ' ';
    bool m_lineListed = false;
    Token m_tok;
    int m_skipDepth = 0;
    std::unordered_map<std::string, std::pair<std::shared_ptr<const FileText>, QString>> m_fileCache;
    int m_sourceLines = 0;
    int m_expandedLines = 0;
    bool m_mainOpened = false;

    // symbols
    SymbolTable m_global;
    std::vector<std::unique_ptr<LocalBlock>> m_locals;
    std::vector<Patch> m_globalPatches;
    int m_invocation = 1;

    // locations and images
    std::int32_t m_orgValue = -1;
    std::int32_t m_codeCounter = -1;
    std::int32_t m_registerCounter = -1;
    std::int32_t m_eepromCounter = -1;
    OrgMode m_mode = OrgMode::None;
    std::vector<std::uint32_t> m_program;
    std::vector<std::uint32_t> m_eeprom;
    std::uint32_t m_idWords[4];
    std::uint32_t m_configWord = kEmpty;
    int m_programSize = 4096;
    int m_eepromSize = 0;
    CoreType m_core = CoreType::Bit14;
    std::string m_deviceName;
    bool m_codeGenerated = false;
    int m_ifDepth = 0;
    std::vector<int> m_ifLines;   // the line of each IF open, m_ifDepth of them

    // listing control and line state
    int m_listSwitch = 1;
    int m_lineCounter = 0;
    bool m_counting = true;
    unsigned m_flags = 0;
    std::int32_t m_listAddress = 0;
    std::int32_t m_listValue = 0;
    int m_wordCount = 0;
    int m_wordListPos = 0;
};

// Small formatting helpers (printf-like, 8-bit text).
std::string format(const char* pattern, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

} // namespace emudesk::asm8::detail
