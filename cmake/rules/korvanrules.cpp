// The suite's rules, held by the compiler itself: clang loads this plugin
// into every compile of the suite's clang builds (cmake/Korvan.cmake), and a
// source that breaks a rule does not compile. It judges what the compiler
// reads (the tree after macros, pragmas and the command line), never the
// text:
//
//   dropped    a call whose result says whether something worked, dropped:
//              a result of bool or std::optional, or of a type of the
//              suite's own (a struct, or an enum that says so with
//              [[nodiscard]]; through an alias too), or any result of a
//              [[nodiscard]] function (an int, a text), of a function of the
//              suite, a lambda, a std::function, a function object or a
//              function pointer. Dropped is: a statement of its own
//              (through a macro, a ternary or a comma alike); a statement
//              whose value only tests, negates, compares, casts or
//              combines it (`!call();`, `call() == x;`, `call() || true;`);
//              the test of an if whose branches are empty; an argument for
//              a parameter the callee's body never reads (a generic sink,
//              std::ignore's assignment). A call of a library's named
//              function (Qt's, the standard's) is the library's contract; a
//              cast to void is a drop said aloud (the source checks want
//              its reason beside it).
//   unread     such a result that says so in its type (bool,
//              std::optional, a [[nodiscard]] type) or its function's
//              [[nodiscard]] (of any type) kept in a local variable, a
//              structured binding, a member of this object, a place behind
//              a reference or a member of an object one of them names
//              (through a reference or a pointer too), by an assignment or
//              by std::exchange, and on some path of the function's flow
//              stored over before it is read (a loop's next pass too), or
//              read on no path (FunctionRules says what counts as a read).
//   batches    two sources of one batch (the product libraries compile
//              their sources a few at a time as one) keeping a function or
//              function template of one name to themselves (static, or in
//              an unnamed namespace): in the batch they are one overload
//              set, and a call may quietly take the other file's.
//   namecut    a text of Qt's cut by four characters at its end (chop(4),
//              chopped(4), left, first, truncate or resize to its size less
//              4, mid or sliced from 0 for that many, through a cast,
//              std::max or std::min too): a file name's ".asm" dropped by count, which
//              cuts "noext" to "n" and "main" to "". An output's name comes
//              from korvan::outputFileName (shared/outputname.h), by the
//              name's real extension; a count that is no extension is named
//              (chop(suffix.size())).
//   alone      each file of the product (a source, one of a batch, a header)
//              compiles on its own: what it uses is declared in a file its
//              own #include lines reach, not only in the precompiled header
//              or in a source before it in its batch (an include, a
//              using-directive or -declaration, a helper, a macro of that
//              source). AloneUses says what counts as a use; Includes how
//              the files a file reaches are known.
//   warnings   the suite's warnings in effect in every line of its sources:
//              no diagnostic pragma (#pragma or _Pragma, the library's
//              macros too), no line of the suite taken for a system header
//              (#pragma GCC system_header, a line marker, an -isystem
//              folder of the suite), and the command line (option files
//              too) leaves the suite's warnings on, its errors errors.
//
// The suite's files are those below the source folder (argument
// "root=FOLDER") and outside the build folder ("build=FOLDER"); the rules of
// results and alone hold in the product's folders ("product=FOLDER,FOLDER",
// below the source folder), the others in every file of the suite.
#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/Attr.h"
#include "clang/AST/DeclCXX.h"
#include "clang/AST/DeclTemplate.h"
#include "clang/AST/ExprCXX.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Analysis/CFG.h"
#include "clang/Basic/DiagnosticIDs.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendOptions.h"
#include "clang/Lex/PreprocessorOptions.h"
#include "clang/Frontend/FrontendPluginRegistry.h"
#include "clang/Lex/HeaderSearch.h"
#include "clang/Lex/Lexer.h"
#include "clang/Lex/MacroInfo.h"
#include "clang/Lex/PPCallbacks.h"
#include "clang/Lex/Preprocessor.h"
#include "llvm/ADT/BitVector.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/DenseSet.h"
#include "llvm/ADT/MapVector.h"
#include "llvm/ADT/SetVector.h"
#include "llvm/ADT/StringMap.h"
#include "llvm/Support/FileSystem.h"
#include "llvm/Support/MemoryBuffer.h"
#include "llvm/Support/Path.h"
#include "llvm/Support/raw_ostream.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

using namespace clang;

namespace {

struct Folders {
    std::string root;
    std::string build;
    std::vector<std::string> product;  // the product's folders, below root
};

// Where the suite's files are, and the rules' messages.
class Suite {
public:
    Suite(CompilerInstance& ci, Folders folders) : m_ci(ci), m_folders(std::move(folders))
    {
        DiagnosticsEngine& d = ci.getDiagnostics();
        m_error = d.getCustomDiagID(DiagnosticsEngine::Error, "%0");
        m_note = d.getCustomDiagID(DiagnosticsEngine::Note, "%0");
    }

    SourceManager& sources() const { return m_ci.getSourceManager(); }

    // The real file a location stands in (after macros: where they were
    // used), whatever a line marker calls it.
    llvm::StringRef fileOf(SourceLocation loc) const
    {
        if (loc.isInvalid())
            return {};
        const SourceManager& sm = sources();
        const SourceLocation at = sm.getExpansionLoc(loc);
        if (const FileEntry* f = sm.getFileEntryForID(sm.getFileID(at)))
            return f->tryGetRealPathName().empty() ? f->getName() : f->tryGetRealPathName();
        return {};
    }

    bool ofSuite(SourceLocation loc) const { return where(loc) != Where::Elsewhere; }
    // Of the product (not of its tests, benchmarks or fuzz targets).
    bool ofProduct(SourceLocation loc) const { return where(loc) == Where::Product; }

    bool inSuite(llvm::StringRef path) const
    {
        if (path.empty() || m_folders.root.empty())
            return false;
        const auto below = [&path](const std::string& folder) {
            return !folder.empty() && path.startswith(folder) && path.size() > folder.size()
                && path[folder.size()] == '/';
        };
        return below(m_folders.root) && !below(m_folders.build);
    }

    void error(SourceLocation loc, const std::string& text) const
    {
        ++m_errors;
        m_ci.getDiagnostics().Report(loc, m_error) << text;
    }
    // How many errors the rules gave.
    unsigned errors() const { return m_errors; }
    void note(SourceLocation loc, const std::string& text) const
    {
        m_ci.getDiagnostics().Report(loc, m_note) << text;
    }

    CompilerInstance& compiler() const { return m_ci; }

private:
    enum class Where { Elsewhere, Suite, Product };
    // Whose a location's file is (asked once a file).
    Where where(SourceLocation loc) const
    {
        if (loc.isInvalid())
            return Where::Elsewhere;
        const FileID file = sources().getFileID(sources().getExpansionLoc(loc));
        const auto known = m_where.find(file);
        if (known != m_where.end())
            return known->second;
        const llvm::StringRef path = fileOf(loc);
        Where w = inSuite(path) ? Where::Suite : Where::Elsewhere;
        if (w == Where::Suite)
            for (const std::string& folder : m_folders.product)
                if (path.startswith(m_folders.root + "/" + folder + "/"))
                    w = Where::Product;
        m_where[file] = w;
        return w;
    }

    CompilerInstance& m_ci;
    Folders m_folders;
    unsigned m_error = 0;
    unsigned m_note = 0;
    mutable unsigned m_errors = 0;
    mutable llvm::DenseMap<FileID, Where> m_where;
};

// --- warnings: pragmas, system headers, the command line --------------------

class WarningsHeld : public PPCallbacks {
public:
    WarningsHeld(const Suite& suite, Preprocessor& pp) : m_suite(suite), m_pp(pp) {}

    // A library's macro may keep a warning off for its own lines, between a
    // push and a pop of the same use (Q_OBJECT does); any other diagnostic
    // pragma in the suite's lines switches the suite's warnings off.
    void PragmaDiagnosticPush(SourceLocation loc, StringRef) override { m_pushes.push_back(libraryUse(loc)); }
    void PragmaDiagnosticPop(SourceLocation, StringRef) override
    {
        if (!m_pushes.empty())
            m_pushes.pop_back();
    }
    void PragmaDiagnostic(SourceLocation loc, StringRef space, diag::Severity mapping, StringRef option) override
    {
        if (mapping == diag::Severity::Error || !m_suite.ofSuite(loc))
            return;
        const SourceLocation use = libraryUse(loc);
        if (use.isValid() && !m_pushes.empty() && m_pushes.back() == use)
            return;
        m_suite.error(loc,
            "a diagnostic pragma (" + space.str() + " diagnostic, " + option.str()
                + ") in the suite's sources: the suite's warnings hold in every line");
    }

    void FileChanged(SourceLocation loc, FileChangeReason reason, SrcMgr::CharacteristicKind kind,
        FileID) override
    {
        if (kind == SrcMgr::C_User || reason == ExitFile || !m_suite.ofSuite(loc))
            return;
        const char* why = reason == SystemHeaderPragma ? "#pragma GCC system_header"
            : reason == RenameFile                     ? "a line marker"
                                                       : "an -isystem folder";
        m_suite.error(loc,
            std::string("the suite's file ") + m_suite.fileOf(loc).str() + " is taken for a system header ("
                + why + "), where no warning is given: the suite's warnings hold in every line");
    }

private:
    // Where the macro of a library was used that this location came from
    // (its outermost use); invalid for a location of no macro, or of a macro
    // of the suite.
    SourceLocation libraryUse(SourceLocation loc) const
    {
        if (!loc.isMacroID())
            return {};
        const SourceManager& sm = m_suite.sources();
        const SourceLocation use = sm.getExpansionLoc(loc);
        Token name;
        if (Lexer::getRawToken(use, name, sm, m_pp.getLangOpts()) || !name.is(tok::raw_identifier))
            return {};
        const IdentifierInfo* id = m_pp.getIdentifierInfo(name.getRawIdentifier());
        const MacroInfo* macro = id ? m_pp.getMacroInfo(id) : nullptr;
        if (!macro || m_suite.ofSuite(macro->getDefinitionLoc()))
            return {};
        return use;
    }

    const Suite& m_suite;
    Preprocessor& m_pp;
    std::vector<SourceLocation> m_pushes;
};

// The warnings every compile of the suite has in effect, as the command
// line (and its option files) leaves them at the start of the source: the
// groups that are errors are errors, and the groups -Wall, -Wextra and
// -Wpedantic (but unused-parameter, which the suite leaves off) warn.
void checkCommandLine(const Suite& suite)
{
    SourceManager& sm = suite.sources();
    const SourceLocation start = sm.getLocForStartOfFile(sm.getMainFileID());
    DiagnosticsEngine& d = suite.compiler().getDiagnostics();
    const DiagnosticIDs& ids = *d.getDiagnosticIDs();
    llvm::SmallVector<diag::kind, 256> skipped;
    ids.getDiagnosticsInGroup(diag::Flavor::WarningOrError, "unused-parameter", skipped);
    const auto low = [&](const char* group, DiagnosticsEngine::Level least) -> std::string {
        llvm::SmallVector<diag::kind, 256> members;
        if (ids.getDiagnosticsInGroup(diag::Flavor::WarningOrError, group, members))
            return std::string("no group ") + group;
        for (diag::kind k : members) {
            if (std::find(skipped.begin(), skipped.end(), k) != skipped.end())
                continue;
            if (d.getDiagnosticLevel(k, start) < least)
                return std::string("-W") + group + " (" + ids.getWarningOptionForDiag(k).str() + ")";
        }
        return {};
    };
    for (const char* group : {"unused-result", "unused-variable", "unused-but-set-variable"})
        if (const std::string off = low(group, DiagnosticsEngine::Error); !off.empty())
            suite.error(start, "the command line leaves " + off + " no error: the suite's warnings are off for this compile");
    for (const char* group : {"all", "extra", "pedantic"})
        if (const std::string off = low(group, DiagnosticsEngine::Warning); !off.empty())
            suite.error(start, "the command line turns " + off + " off: the suite's warnings are off for this compile");
}

// --- results -------------------------------------------------------------------

// What a value is made of, as far as results go: the calls whose result it
// carries, and the names of places (local variables, bindings, references,
// members of this object) whose value it reads.
struct Leaves {
    llvm::SmallVector<const CallExpr*, 2> calls;
    llvm::SmallVector<const Expr*, 2> names;
};

class Results {
public:
    Results(const Suite& suite, ASTContext& ctx) : m_suite(suite), m_ctx(ctx) {}

    const Suite& suite() const { return m_suite; }
    ASTContext& context() const { return m_ctx; }

    // Whether the value of call says whether something worked and must be
    // read: bool, std::optional or a type of the suite's own, or any value
    // of a [[nodiscard]] function, of a function that is no library's named
    // function.
    bool mustRead(const CallExpr* call) const
    {
        if (!call || call->isTypeDependent() || call->isValueDependent())
            return false;
        const FunctionDecl* f = call->getDirectCallee();
        if (f && !m_suite.ofSuite(f->getLocation()) && !isCallOperator(f))
            return false;  // a library's named function: its own contract
        if (call->hasUnusedResultAttr(m_ctx))
            return !call->getType()->isVoidType();
        if (f && f->getReturnType()->isReferenceType())
            return false;  // a reference for chaining (a stream, *this)
        return isResultType(call->getType());
    }

    // bool, std::optional, a struct or class of the suite's own, or an enum
    // of the suite's that says so ([[nodiscard]]): a button a box was
    // answered with is there to be read or not.
    bool isResultType(QualType type) const
    {
        if (type.isNull() || type->isDependentType())
            return false;
        const QualType t = type.getNonReferenceType().getCanonicalType();
        if (t->isVoidType() || t->isPointerType())
            return false;
        if (t->isBooleanType())
            return true;
        const TagDecl* tag = t->getAsTagDecl();
        if (!tag)
            return false;
        if (const auto* instance = llvm::dyn_cast<ClassTemplateSpecializationDecl>(tag);
            instance && instance->getSpecializedTemplate()->getQualifiedNameAsString() == "std::optional")
            return true;
        if (!m_suite.ofSuite(tag->getLocation()))
            return false;
        return !llvm::isa<EnumDecl>(tag) || tag->hasAttr<WarnUnusedResultAttr>();
    }

    // The call an expression is, through what does not change its value.
    static const Expr* strip(const Expr* e)
    {
        for (;;) {
            if (!e)
                return nullptr;
            const Expr* before = e;
            e = e->IgnoreParens();
            if (const auto* c = llvm::dyn_cast<ExprWithCleanups>(e))
                e = c->getSubExpr();
            else if (const auto* m = llvm::dyn_cast<MaterializeTemporaryExpr>(e))
                e = m->getSubExpr();
            else if (const auto* b = llvm::dyn_cast<CXXBindTemporaryExpr>(e))
                e = b->getSubExpr();
            else if (const auto* i = llvm::dyn_cast<ImplicitCastExpr>(e))
                e = i->getSubExpr();
            else if (const auto* k = llvm::dyn_cast<ConstantExpr>(e))
                e = k->getSubExpr();
            else if (const auto* f = llvm::dyn_cast<CXXFunctionalCastExpr>(e); f && !f->getType()->isVoidType())
                e = f->getSubExpr();
            if (e == before)
                return e;
        }
    }

    // Further through what carries a value on unchanged in meaning: a cast
    // (to anything but void), a conversion operator (an optional tested),
    // a copy or a move.
    static const Expr* stripValue(const Expr* e)
    {
        for (;;) {
            if (!e)
                return nullptr;
            const Expr* before = e;
            e = strip(e);
            if (const auto* cast = llvm::dyn_cast<ExplicitCastExpr>(e); cast && !cast->getType()->isVoidType())
                e = cast->getSubExpr();
            else if (const auto* m = llvm::dyn_cast<CXXMemberCallExpr>(e);
                     m && llvm::isa_and_nonnull<CXXConversionDecl>(m->getMethodDecl()))
                e = m->getImplicitObjectArgument();
            else if (const auto* c = llvm::dyn_cast<CXXConstructExpr>(e);
                     c && c->getNumArgs() >= 1 && c->getConstructor()->isCopyOrMoveConstructor())
                e = c->getArg(0);
            else if (const auto* o = llvm::dyn_cast<OpaqueValueExpr>(e); o && o->getSourceExpr())
                e = o->getSourceExpr();
            if (e == before)
                return e;
        }
    }

    // What the value of e is made of. A value that only tests, negates,
    // compares or combines a result carries it on (`!call()`, `call() ==
    // x`, `call() || true`); the left of || and && steers whether the right
    // runs, so it is acted on where the right does something; a cast to
    // void carries nothing on (a drop said aloud); the left of a comma is
    // dropped where it stands.
    void leaves(const Expr* e, Leaves& out) const
    {
        e = stripValue(e);
        if (!e || llvm::isa<ExplicitCastExpr>(e))
            return;
        if (const auto* c = llvm::dyn_cast<ConditionalOperator>(e)) {
            leaves(c->getTrueExpr(), out);
            leaves(c->getFalseExpr(), out);
            if (!c->getTrueExpr()->HasSideEffects(m_ctx) && !c->getFalseExpr()->HasSideEffects(m_ctx))
                leaves(c->getCond(), out);
            return;
        }
        if (const auto* c = llvm::dyn_cast<BinaryConditionalOperator>(e)) {
            leaves(c->getCommon(), out);
            leaves(c->getFalseExpr(), out);
            return;
        }
        if (const auto* b = llvm::dyn_cast<BinaryOperator>(e)) {
            switch (b->getOpcode()) {
            case BO_Comma:
                leaves(b->getRHS(), out);
                return;
            case BO_LAnd:
            case BO_LOr:
                leaves(b->getRHS(), out);
                if (!b->getRHS()->HasSideEffects(m_ctx))
                    leaves(b->getLHS(), out);
                return;
            case BO_PtrMemD:
            case BO_PtrMemI:
                return;
            default:
                if (b->isAssignmentOp())
                    return;  // stored: the store is judged
                leaves(b->getLHS(), out);
                leaves(b->getRHS(), out);
                return;
            }
        }
        if (const auto* u = llvm::dyn_cast<UnaryOperator>(e)) {
            switch (u->getOpcode()) {
            case UO_LNot:
            case UO_Not:
            case UO_Minus:
            case UO_Plus:
                leaves(u->getSubExpr(), out);
                return;
            default:
                return;
            }
        }
        if (const auto* call = llvm::dyn_cast<CallExpr>(e)) {
            if (mustRead(call)) {
                out.calls.push_back(call);
                return;
            }
            if (const auto* o = llvm::dyn_cast<CXXOperatorCallExpr>(call); o && carriesOn(o->getOperator()))
                for (const Expr* a : o->arguments())
                    leaves(a, out);
            return;
        }
        if (llvm::isa<DeclRefExpr>(e) || llvm::isa<MemberExpr>(e))
            out.names.push_back(e);
    }

    // Whether a result must be read wherever it is kept, not only where it
    // is made: it says whether something worked (bool, std::optional, or a
    // [[nodiscard]] type or function of the suite). A plain struct of the
    // suite is data: kept, it may be replaced unread like any value.
    bool saysWhether(const CallExpr* call) const
    {
        return mustRead(call) && (isOutcomeType(call->getType()) || call->hasUnusedResultAttr(m_ctx));
    }
    bool isOutcomeType(QualType type) const
    {
        if (!isResultType(type))
            return false;
        const TagDecl* tag = type.getNonReferenceType()->getAsTagDecl();
        return !tag || !m_suite.ofSuite(tag->getLocation()) || tag->hasAttr<WarnUnusedResultAttr>();
    }

    // The first result the value of e carries that says whether something
    // worked, if any.
    const CallExpr* resultOf(const Expr* e) const
    {
        Leaves l;
        leaves(e, l);
        for (const CallExpr* call : l.calls)
            if (saysWhether(call))
                return call;
        return nullptr;
    }

    // The parameter (of f's definition) at index i that f never reads,
    // where f's body is there to see and no override may read it instead:
    // unnamed, or named only to be cast to void or stored over.
    const ParmVarDecl* dropsParameter(const FunctionDecl* f, unsigned i) const
    {
        if (!f || i >= f->getNumParams())
            return nullptr;
        if (const auto* m = llvm::dyn_cast<CXXMethodDecl>(f);
            m && m->isVirtual() && !m->hasAttr<FinalAttr>() && !m->getParent()->hasAttr<FinalAttr>())
            return nullptr;
        const FunctionDecl* pattern = f->getTemplateInstantiationPattern();
        const FunctionDecl* definition = nullptr;
        if (!(pattern ? pattern : f)->hasBody(definition) || !definition || definition->isDefaulted()
            || definition->isDeleted() || definition->isImplicit() || definition->getNumParams() != f->getNumParams())
            return nullptr;
        for (const ParmVarDecl* p : definition->parameters())
            if (p->isParameterPack())
                return nullptr;
        const ParmVarDecl* p = definition->getParamDecl(i);
        const auto [known, added] = m_drops.try_emplace(p, false);
        if (added) {
            bool read = !p->getName().empty() && reads(definition->getBody(), p, nullptr);
            if (const auto* c = llvm::dyn_cast<CXXConstructorDecl>(definition))
                for (const CXXCtorInitializer* init : c->inits())
                    read = read || reads(init->getInit(), p, nullptr);
            known->second = !read;
        }
        return known->second ? p : nullptr;
    }

    std::string calleeName(const CallExpr* call) const
    {
        if (const FunctionDecl* f = call->getDirectCallee()) {
            if (isCallOperator(f))
                if (const auto* m = llvm::dyn_cast<CXXMethodDecl>(f))
                    return m->getParent()->isLambda() ? "a lambda" : "a call of " + m->getParent()->getNameAsString();
            return f->getQualifiedNameAsString();
        }
        return "a call through a pointer";
    }
    static std::string functionName(const FunctionDecl* f)
    {
        if (const auto* m = llvm::dyn_cast<CXXMethodDecl>(f); m && m->getParent()->isLambda())
            return "a lambda";
        return f->getQualifiedNameAsString();
    }

    static bool isCallOperator(const FunctionDecl* f)
    {
        return f->getOverloadedOperator() == OO_Call;
    }

    // An error once for its place and text (a template's instances, a
    // header's function in each source that includes it); false when it was
    // said already (its notes then go unsaid too).
    bool error(SourceLocation at, const std::string& text) const
    {
        if (!m_said.insert({at.getRawEncoding(), text}).second)
            return false;
        m_suite.error(at, text);
        return true;
    }

private:
    // Operators whose value carries a result on (a test, a comparison, an
    // arithmetic of flags); a stream's << and >> act on it.
    static bool carriesOn(OverloadedOperatorKind op)
    {
        switch (op) {
        case OO_EqualEqual:
        case OO_ExclaimEqual:
        case OO_Less:
        case OO_Greater:
        case OO_LessEqual:
        case OO_GreaterEqual:
        case OO_Spaceship:
        case OO_Exclaim:
        case OO_Tilde:
        case OO_Plus:
        case OO_Minus:
        case OO_Amp:
        case OO_Pipe:
        case OO_Caret:
        case OO_AmpAmp:
        case OO_PipePipe:
            return true;
        default:
            return false;
        }
    }

    // Whether s reads p: names it otherwise than as the operand of a cast to
    // void or the target of a plain store (parent: what s stands in, past
    // parentheses and implicit conversions).
    static bool reads(const Stmt* s, const ParmVarDecl* p, const Stmt* parent)
    {
        if (!s)
            return false;
        if (const auto* r = llvm::dyn_cast<DeclRefExpr>(s); r && r->getDecl() == p) {
            if (const auto* cast = llvm::dyn_cast_or_null<ExplicitCastExpr>(parent); cast && cast->getType()->isVoidType())
                return false;
            if (const auto* b = llvm::dyn_cast_or_null<BinaryOperator>(parent);
                b && b->getOpcode() == BO_Assign && b->getLHS()->IgnoreParenImpCasts() == r)
                return false;
            return true;
        }
        const Stmt* next = llvm::isa<ParenExpr>(s) || llvm::isa<ImplicitCastExpr>(s) ? parent : s;
        for (const Stmt* child : s->children())
            if (reads(child, p, next))
                return true;
        return false;
    }

    const Suite& m_suite;
    ASTContext& m_ctx;
    mutable llvm::DenseMap<const ParmVarDecl*, bool> m_drops;
    mutable std::set<std::pair<unsigned, std::string>> m_said;
};

// The rules of results in one function's body: what its statements drop,
// and (over its control flow) where a result kept in a place is stored over
// before it is read, or is read nowhere.
//
// A place is a local variable or parameter, a structured binding (each
// binding that says whether something worked, else the whole), a reference
// (one that names a local variable or a member is that place), a member
// of this object, or a member of an object one of those names (`s.ok`,
// `p->ok`: one level down). A store is an assignment or std::exchange
// (which reads the value it replaces where its own value goes on). A store
// of a result is refused when on some path from it
// the place is stored over before the value is read (a loop's next pass
// too), or when no path from it reads the value. A path that leaves the
// value unread (a branch or an early return that did not need it, the end
// of a loop's pass that declared it) is the function's own choice. A
// member, or a place behind a reference, lives on after the function: a
// call of one of this object's own functions (a signal too), of a lambda, a
// function object or pointer, or this handed on, may read it. A name counts
// as a read where its value goes somewhere: not where a statement's value
// goes nowhere (`ok;`, `!ok;`), an if with empty branches tests it, or a
// function that never reads its parameter takes it; a cast to void is a
// read said aloud; a name read anywhere in an expression is read by all of
// it (`!a || !b` reads both). A local whose address is taken or that a
// lambda holds by reference may be read through them: it is not judged. A
// member of an object lives on after the function unless the object is
// the function's own (a local object, not a reference or a pointer); it is
// read wherever its object is named other than to reach a member (handed
// on, a function of its own called, a pointer to it set anew), and
// wherever the same member of another object is read (the two may be one).
class FunctionRules {
    // A place: a variable, a binding or a member of this object (the
    // declaration, no member), or a member of an object such a place names
    // (that place's declaration, the member).
    using PlaceKey = std::pair<const ValueDecl*, const FieldDecl*>;

public:
    FunctionRules(const Results& results, const FunctionDecl* f, bool flow, SourceLocation instantiatedAt)
        : m_results(results), m_suite(results.suite()), m_ctx(results.context()), m_f(f), m_flow(flow),
          m_instantiatedAt(instantiatedAt)
    {
    }

    void run()
    {
        if (!m_f->getBody())
            return;
        walk(m_f->getBody());
        if (m_flow && !m_resultPlaces.empty())
            flow();
    }

private:
    enum class Why { Statement, EmptyIf, Passed };
    struct NotRead {
        Why why;
        std::string taker;  // what a value passed goes to
    };

    // --- the walk over the body: drops, stores, names --------------------------

    // Each expression is walked knowing the whole expression it is part of
    // (a statement's, a condition's, an initialiser's).
    void walk(const Stmt* s)
    {
        if (!s)
            return;
        const Expr* const outer = m_whole;
        if (const auto* e = llvm::dyn_cast<Expr>(s)) {
            if (!m_whole)
                m_whole = e;
            m_wholeOf[e] = m_whole;
        } else {
            m_whole = nullptr;
        }
        visit(s);
        m_whole = outer;
    }

    void visit(const Stmt* s)
    {
        if (const auto* l = llvm::dyn_cast<LambdaExpr>(s)) {
            for (const LambdaCapture& c : l->captures())
                if (c.capturesVariable() && c.getCaptureKind() == LCK_ByRef)
                    if (const auto* v = llvm::dyn_cast<VarDecl>(c.getCapturedVar()))
                        m_escaped.insert({v, nullptr});
            for (const Expr* init : l->capture_inits())
                walk(init);
            return;  // its body is a function of its own
        }
        if (llvm::isa<UnaryExprOrTypeTraitExpr>(s) || llvm::isa<CXXNoexceptExpr>(s) || llvm::isa<BlockExpr>(s))
            return;  // not evaluated
        if (const auto* t = llvm::dyn_cast<CXXTypeidExpr>(s); t && !t->isPotentiallyEvaluated())
            return;

        if (const auto* c = llvm::dyn_cast<CompoundStmt>(s)) {
            for (const Stmt* x : c->body())
                statement(x);
        } else if (const auto* i = llvm::dyn_cast<IfStmt>(s)) {
            statement(i->getInit());
            statement(i->getThen());
            statement(i->getElse());
            if (!i->isConstexpr() && i->getCond() && isEmpty(i->getThen()) && isEmpty(i->getElse()))
                dropValue(i->getCond(), Why::EmptyIf);
        } else if (const auto* w = llvm::dyn_cast<WhileStmt>(s)) {
            statement(w->getBody());
        } else if (const auto* d = llvm::dyn_cast<DoStmt>(s)) {
            statement(d->getBody());
        } else if (const auto* f = llvm::dyn_cast<ForStmt>(s)) {
            statement(f->getInit());
            statement(f->getInc());
            statement(f->getBody());
        } else if (const auto* r = llvm::dyn_cast<CXXForRangeStmt>(s)) {
            statement(r->getBody());
        } else if (const auto* c = llvm::dyn_cast<SwitchCase>(s)) {
            statement(c->getSubStmt());
        } else if (const auto* l = llvm::dyn_cast<LabelStmt>(s)) {
            statement(l->getSubStmt());
        } else if (const auto* a = llvm::dyn_cast<AttributedStmt>(s)) {
            statement(a->getSubStmt());
        } else if (const auto* b = llvm::dyn_cast<BinaryOperator>(s)) {
            if (b->getOpcode() == BO_Comma)
                dropValue(b->getLHS(), Why::Statement);
            else if (b->isAssignmentOp())
                assigned(b->getLHS(), b->getRHS(), b->isCompoundAssignmentOp());
        } else if (const auto* u = llvm::dyn_cast<UnaryOperator>(s); u && u->getOpcode() == UO_AddrOf) {
            if (const PlaceKey p = placeOf(u->getSubExpr()); p.first)
                m_escaped.insert(p);
        } else if (const auto* d = llvm::dyn_cast<DeclStmt>(s)) {
            for (const Decl* x : d->decls())
                if (const auto* v = llvm::dyn_cast<VarDecl>(x))
                    declared(v);
        } else if (llvm::isa<DeclRefExpr>(s) || llvm::isa<MemberExpr>(s)) {
            named(llvm::cast<Expr>(s));
        }

        if (const auto* o = llvm::dyn_cast<CXXOperatorCallExpr>(s); o && o->getOperator() == OO_Equal && o->getNumArgs() == 2)
            assigned(o->getArg(0), o->getArg(1), false);
        if (const auto* call = llvm::dyn_cast<CallExpr>(s); call && isExchange(call))
            assigned(call->getArg(0), call->getArg(1), false);
        if (const auto* call = llvm::dyn_cast<CallExpr>(s)) {
            const FunctionDecl* callee = call->getDirectCallee();
            const auto* method = llvm::dyn_cast_or_null<CXXMethodDecl>(callee);
            const unsigned skip = llvm::isa<CXXOperatorCallExpr>(call) && method && !method->isStatic() ? 1 : 0;
            std::string taker;
            if (const auto* o = llvm::dyn_cast<CXXOperatorCallExpr>(call); o && o->getOperator() == OO_Equal)
                if (const auto* r = llvm::dyn_cast<DeclRefExpr>(o->getArg(0)->IgnoreParenImpCasts()))
                    taker = "the assignment to " + r->getDecl()->getQualifiedNameAsString();
            arguments(callee, taker, call->getArgs(), call->getNumArgs(), skip);
        } else if (const auto* c = llvm::dyn_cast<CXXConstructExpr>(s)) {
            arguments(c->getConstructor(), {}, c->getArgs(), c->getNumArgs(), 0);
        }

        for (const Stmt* child : s->children())
            walk(child);
    }

    // std::exchange(place, value): a store of value in place.
    static bool isExchange(const CallExpr* call)
    {
        const FunctionDecl* f = call->getDirectCallee();
        return f && f->isInStdNamespace() && f->getIdentifier() && f->getName() == "exchange" && call->getNumArgs() == 2;
    }

    // A statement whose value goes nowhere.
    void statement(const Stmt* s)
    {
        if (const auto* e = llvm::dyn_cast_or_null<Expr>(s))
            dropValue(e, Why::Statement);
    }

    static bool isEmpty(const Stmt* s)
    {
        if (!s || llvm::isa<NullStmt>(s))
            return true;
        if (const auto* c = llvm::dyn_cast<CompoundStmt>(s)) {
            for (const Stmt* x : c->body())
                if (!isEmpty(x))
                    return false;
            return true;
        }
        return false;
    }

    // A value that goes nowhere: the results it carries are dropped, the
    // names it reads are not read.
    void dropValue(const Expr* e, Why why, const std::string& taker = {}, const ParmVarDecl* parameter = nullptr)
    {
        if (why == Why::Statement)
            for (const Expr* x = Results::strip(e); x;) {
                m_statements.insert(x);
                const auto* comma = llvm::dyn_cast<BinaryOperator>(x);
                x = comma && comma->getOpcode() == BO_Comma ? Results::strip(comma->getRHS()) : nullptr;
            }
        Leaves l;
        m_results.leaves(e, l);
        llvm::SmallPtrSet<const Expr*, 4> whole;  // what the value is as it stands (a ternary's branch, a comma's right)
        for (llvm::SmallVector<const Expr*, 4> todo{e}; !todo.empty();) {
            const Expr* x = Results::strip(todo.pop_back_val());
            if (const auto* c = llvm::dyn_cast_or_null<ConditionalOperator>(x)) {
                todo.push_back(c->getTrueExpr());
                todo.push_back(c->getFalseExpr());
            } else if (const auto* b = llvm::dyn_cast_or_null<BinaryOperator>(x); b && b->getOpcode() == BO_Comma) {
                todo.push_back(b->getRHS());
            } else if (x) {
                whole.insert(x);
            }
        }
        for (const CallExpr* call : l.calls) {
            const bool asItStands = whole.count(call);
            if (why == Why::Statement && asItStands && call->hasUnusedResultAttr(m_ctx))
                continue;  // the compiler itself refuses a [[nodiscard]] one
            const SourceLocation at = call->getExprLoc();
            if (!m_suite.ofProduct(at))
                continue;
            std::string text = "the result of " + m_results.calleeName(call) + " is dropped: ";
            if (why == Why::Statement && asItStands)
                text += "act on it";
            else if (why == Why::Statement)
                text += "it is only tested, compared, converted or combined here, and that value goes nowhere (a "
                        "forgotten if?); act on it";
            else if (why == Why::EmptyIf)
                text += "the if it decides does nothing either way; act on it in the if's body";
            else
                text += "it is passed to " + taker + ", which never reads that parameter; act on it here";
            text += " (tell the user, stop what follows), or cast it to void with the reason beside it";
            if (!m_results.error(at, text))
                continue;
            if (parameter)
                m_suite.note(parameter->getLocation(), "the parameter it is passed to, never read");
            instantiated();
        }
        for (const Expr* name : l.names)
            m_notRead[name] = NotRead{why, taker};
    }

    // Results handed to a function that never reads the parameter they go
    // to (a generic wrapper, std::ignore, a sink).
    void arguments(const FunctionDecl* callee, std::string taker, const Expr* const* args, unsigned count, unsigned skip)
    {
        if (!callee)
            return;
        for (unsigned i = skip; i < count; ++i) {
            if (i - skip >= callee->getNumParams())
                continue;
            Leaves l;
            m_results.leaves(args[i], l);
            // A parameter of a plain type (an int) takes what a
            // [[nodiscard]] function gave as well, made here or kept.
            if (!m_results.isResultType(callee->getParamDecl(i - skip)->getType())) {
                const bool kept = std::any_of(l.names.begin(), l.names.end(),
                    [this](const Expr* name) { return m_resultPlaces.count(placeOf(name)) != 0; });
                if (l.calls.empty() && !kept)
                    continue;
            }
            if (l.calls.empty() && l.names.empty())
                continue;
            if (const ParmVarDecl* p = m_results.dropsParameter(callee, i - skip))
                dropValue(args[i], Why::Passed, taker.empty() ? Results::functionName(callee) : taker, p);
        }
    }

    void assigned(const Expr* lhs, const Expr* rhs, bool compound)
    {
        const Expr* target = lhs->IgnoreParenImpCasts();
        const PlaceKey p = placeOf(target);
        if (!p.first)
            return;
        if (!compound)
            m_storeTargets.insert(target);
        if (m_results.resultOf(rhs))
            m_resultPlaces.insert(p);
    }

    void declared(const VarDecl* v)
    {
        const Expr* init = v->getInit();
        if (const auto* d = llvm::dyn_cast<DecompositionDecl>(v)) {
            // Each binding that says whether something worked; where none
            // does, the whole.
            if (init && m_results.resultOf(init)) {
                bool any = false;
                for (const BindingDecl* b : d->bindings())
                    if (m_results.isOutcomeType(b->getType())) {
                        m_resultPlaces.insert(PlaceKey{b, nullptr});
                        any = true;
                    }
                if (!any)
                    m_resultPlaces.insert(PlaceKey{d, nullptr});
            }
            return;
        }
        if (v->getType()->isReferenceType() && !isTemporary(v)) {
            // A reference that names a place is that place; one to
            // anything else may reach the places its initialiser names.
            if (init && !aliased(v).first)
                escapeAll(init);
            return;
        }
        if (v->hasLocalStorage() && init && m_results.resultOf(init))
            m_resultPlaces.insert(PlaceKey{v, nullptr});
    }

    void named(const Expr* e)
    {
        if (const auto* m = llvm::dyn_cast<MemberExpr>(e);
            m && llvm::isa<FieldDecl>(m->getMemberDecl()) && llvm::isa<CXXThisExpr>(m->getBase()->IgnoreParenImpCasts()))
            m_fieldThis.insert(m->getBase()->IgnoreParenImpCasts());
        const PlaceKey p = placeOf(e);
        if (!p.first)
            return;
        m_names[p].push_back(e);
        if (const auto* m = llvm::dyn_cast<MemberExpr>(e->IgnoreParens()); m && p.second)
            m_memberBases.insert(m->getBase()->IgnoreParenImpCasts());
    }

    void escapeAll(const Stmt* s)
    {
        if (!s)
            return;
        if (const auto* e = llvm::dyn_cast<Expr>(s))
            if (const PlaceKey p = placeOf(e); p.first)
                m_escaped.insert(p);
        for (const Stmt* child : s->children())
            escapeAll(child);
    }

    // A reference bound to a temporary it keeps alive is a local value.
    static bool isTemporary(const VarDecl* v)
    {
        if (!v->getType()->isReferenceType() || llvm::isa<ParmVarDecl>(v) || !v->getInit())
            return false;
        const Expr* init = v->getInit();
        if (const auto* c = llvm::dyn_cast<ExprWithCleanups>(init))
            init = c->getSubExpr();
        return llvm::isa<MaterializeTemporaryExpr>(init->IgnoreParens());
    }

    // The place a local reference names, if it names one.
    PlaceKey aliased(const VarDecl* v, unsigned depth = 0) const
    {
        if (llvm::isa<ParmVarDecl>(v) || !v->getInit() || !v->hasLocalStorage() || depth > 8)
            return {};
        const Expr* init = v->getInit()->IgnoreParenImpCasts();
        if (!llvm::isa<DeclRefExpr>(init) && !llvm::isa<MemberExpr>(init))
            return {};
        return placeOf(init, depth + 1);
    }

    // The place e names, if it names one: a local variable, parameter or
    // binding, a member of this object, or a member of an object one of
    // those names (through a reference or a pointer too).
    PlaceKey placeOf(const Expr* e, unsigned depth = 0) const
    {
        e = e->IgnoreParens();
        if (const auto* r = llvm::dyn_cast<DeclRefExpr>(e)) {
            if (const auto* b = llvm::dyn_cast<BindingDecl>(r->getDecl()))
                return {b, nullptr};
            const auto* v = llvm::dyn_cast<VarDecl>(r->getDecl());
            if (!v || !v->hasLocalStorage())
                return {};
            if (v->getType()->isReferenceType() && !isTemporary(v))
                if (const PlaceKey named = aliased(v, depth); named.first)
                    return named;
            return {v, nullptr};
        }
        if (const auto* m = llvm::dyn_cast<MemberExpr>(e)) {
            const auto* field = llvm::dyn_cast<FieldDecl>(m->getMemberDecl());
            if (!field)
                return {};
            const Expr* base = m->getBase()->IgnoreParenImpCasts();
            if (llvm::isa<CXXThisExpr>(base))
                return {field, nullptr};
            if (depth < 8 && (llvm::isa<DeclRefExpr>(base) || llvm::isa<MemberExpr>(base)))
                if (const PlaceKey object = placeOf(base, depth + 1); object.first && !object.second)
                    return {object.first, field};
        }
        return {};
    }

    // Whether the function's end leaves the place (its own local value),
    // rather than a place that lives on after it: a member of this object,
    // a place behind a reference, a member of an object behind a reference
    // or a pointer.
    bool isOwn(PlaceKey p) const
    {
        if (llvm::isa<FieldDecl>(p.first))
            return false;
        if (const auto* v = llvm::dyn_cast<VarDecl>(p.first); v && v->getType()->isReferenceType() && !isTemporary(v))
            return false;
        if (p.second && p.first->getType()->isPointerType())
            return false;
        return p.first->getParentFunctionOrMethod() == m_f;
    }

    void instantiated() const
    {
        if (m_instantiatedAt.isValid())
            m_suite.note(m_instantiatedAt, "in the template's instance made here");
    }

    // --- the flow -------------------------------------------------------------------------

    struct Event {
        // Declare: a declaration's store (a new object: what the one of a
        // loop's last pass held is gone unread, not stored over).
        enum Kind : unsigned char { Read, Store, Update, Declare, Rebind, ReadAll } kind;
        unsigned place;
        const Stmt* at;
        const CallExpr* result;
    };
    struct Place {
        PlaceKey key;
        bool own;
        int whole;  // the decomposition a binding is part of
    };
    // What follows a point, for each place: whether its value is read on
    // some path (`live`), and whether it is stored over before it is read
    // on some path (`over`).
    struct State {
        llvm::BitVector live;
        llvm::BitVector over;
        bool operator!=(const State& o) const { return live != o.live || over != o.over; }
    };

    int indexOf(PlaceKey p) const
    {
        const auto it = m_index.find(p);
        return it == m_index.end() ? -1 : int(it->second);
    }

    bool isRead(const Expr* name) const { return !m_storeTargets.count(name) && !m_notRead.count(name); }

    void events(const Stmt* s, std::vector<Event>& out) const
    {
        if (const auto* d = llvm::dyn_cast<DeclStmt>(s)) {
            for (const Decl* x : d->decls()) {
                const auto* v = llvm::dyn_cast<VarDecl>(x);
                if (!v)
                    continue;
                const CallExpr* result = v->getInit() ? m_results.resultOf(v->getInit()) : nullptr;
                if (const auto* dd = llvm::dyn_cast<DecompositionDecl>(v)) {
                    if (const int i = indexOf({dd, nullptr}); i >= 0)
                        out.push_back({Event::Declare, unsigned(i), s, result});
                    for (const BindingDecl* b : dd->bindings())
                        if (const int i = indexOf({b, nullptr}); i >= 0)
                            out.push_back({Event::Declare, unsigned(i), s, result});
                } else if (const int i = indexOf({v, nullptr}); i >= 0) {
                    const bool reference = v->getType()->isReferenceType() && !isTemporary(v);
                    out.push_back({reference ? Event::Rebind : Event::Declare, unsigned(i), s, reference ? nullptr : result});
                }
            }
            return;
        }
        const auto* e = llvm::dyn_cast<Expr>(s);
        if (!e)
            return;
        if (llvm::isa<DeclRefExpr>(e) || llvm::isa<MemberExpr>(e)) {
            if (const PlaceKey p = placeOf(e); p.first && isRead(e) && !m_wholeOf.count(e))
                if (const int i = indexOf(p); i >= 0) {
                    out.push_back({Event::Read, unsigned(i), s, nullptr});
                    if (m_places[i].whole >= 0)
                        out.push_back({Event::Read, unsigned(m_places[i].whole), s, nullptr});
                }
            return;
        }
        if (llvm::isa<CXXThisExpr>(e)) {
            if (!m_fieldThis.count(e))
                out.push_back({Event::ReadAll, 0, s, nullptr});
            return;
        }
        const Expr* lhs = nullptr;
        const Expr* rhs = nullptr;
        bool compound = false;
        if (const auto* b = llvm::dyn_cast<BinaryOperator>(e); b && b->isAssignmentOp()) {
            lhs = b->getLHS();
            rhs = b->getRHS();
            compound = b->isCompoundAssignmentOp();
        } else if (const auto* o = llvm::dyn_cast<CXXOperatorCallExpr>(e);
                   o && o->getOperator() == OO_Equal && o->getNumArgs() == 2) {
            lhs = o->getArg(0);
            rhs = o->getArg(1);
        }
        if (lhs) {
            if (const PlaceKey p = placeOf(lhs->IgnoreParenImpCasts()); p.first)
                if (const int i = indexOf(p); i >= 0) {
                    out.push_back({compound ? Event::Update : Event::Store, unsigned(i), s, m_results.resultOf(rhs)});
                    if (!m_statements.count(e))  // its value, the stored one, goes on: read
                        out.push_back({Event::Read, unsigned(i), s, nullptr});
                }
            return;
        }
        if (const auto* call = llvm::dyn_cast<CallExpr>(e)) {
            if (isExchange(call)) {
                // The place's value goes on as the call's (read where that
                // does), and the new one is stored in it.
                if (const PlaceKey p = placeOf(call->getArg(0)->IgnoreParenImpCasts()); p.first)
                    if (const int i = indexOf(p); i >= 0) {
                        if (!m_statements.count(e))
                            out.push_back({Event::Read, unsigned(i), s, nullptr});
                        out.push_back({Event::Store, unsigned(i), s, m_results.resultOf(call->getArg(1))});
                    }
                return;
            }
            const FunctionDecl* f = call->getDirectCallee();
            if (!f || Results::isCallOperator(f))
                out.push_back({Event::ReadAll, 0, s, nullptr});
        }
    }

    // Backwards over one block's events, from the state after the block to
    // the state before it; a store whose value is read on no path, or is
    // stored over before it is read on some path, is given to dead.
    template <typename Dead>
    void transfer(const std::vector<Event>& block, State& state, Dead dead) const
    {
        for (std::size_t k = block.size(); k-- > 0;) {
            const Event& ev = block[k];
            const unsigned p = ev.place;
            switch (ev.kind) {
            case Event::Read:
            case Event::Rebind:
                state.live.set(p);
                state.over.reset(p);
                break;
            case Event::ReadAll:
                for (unsigned i = 0; i < m_places.size(); ++i)
                    if (!m_places[i].own) {
                        state.live.set(i);
                        state.over.reset(i);
                    }
                break;
            case Event::Store:
            case Event::Update:
            case Event::Declare:
                if (ev.result && (!state.live.test(p) || state.over.test(p)))
                    dead(k, state.over.test(p));
                state.live.reset(p);
                state.over.reset(p);
                if (ev.kind == Event::Store)
                    state.over.set(p);
                else if (ev.kind == Event::Update)
                    state.live.set(p);  // it reads what it adds to
                break;
            }
        }
    }

    void flow()
    {
        llvm::SmallVector<PlaceKey, 8> candidates;
        for (const PlaceKey& p : m_resultPlaces)
            if (!m_escaped.count(p) && !m_escaped.count(PlaceKey{p.first, nullptr}))
                candidates.push_back(p);
        if (candidates.empty())
            return;

        CFG::BuildOptions options;
        options.PruneTriviallyFalseEdges = false;  // a read in `false && x` (a release build's assert) is a read
        options.setAllAlwaysAdd();
        const std::unique_ptr<CFG> cfg = CFG::buildCFG(m_f, m_f->getBody(), &m_ctx, options);
        if (!cfg)
            return;

        // A place with a read the graph does not show is not judged.
        llvm::DenseSet<const Stmt*> shown;
        for (const CFGBlock* b : *cfg)
            for (const CFGElement& element : *b)
                if (const auto s = element.getAs<CFGStmt>())
                    shown.insert(s->getStmt());
        for (const PlaceKey& p : candidates) {
            bool whole = true;
            if (const auto it = m_names.find(p); it != m_names.end())
                for (const Expr* name : it->second)
                    whole = whole && (!isRead(name) || shown.count(name));
            if (p.second)
                for (const Expr* name : objectNames(p))
                    whole = whole && shown.count(name);
            if (!whole)
                continue;
            m_index[p] = m_places.size();
            m_places.push_back({p, isOwn(p), -1});
        }
        for (Place& p : m_places)
            if (const auto* b = llvm::dyn_cast<BindingDecl>(p.key.first))
                p.whole = indexOf({b->getDecomposedDecl(), nullptr});
        if (!m_places.empty())
            judge(*cfg);
    }

    // What else may read the member place p: the names of its object that
    // do not only reach one of its members, and the reads of the same
    // member of other objects.
    llvm::SmallVector<const Expr*, 8> objectNames(PlaceKey p) const
    {
        llvm::SmallVector<const Expr*, 8> out;
        for (const auto& [key, names] : m_names) {
            if (key == PlaceKey{p.first, nullptr}) {
                for (const Expr* name : names)
                    if (!m_memberBases.count(name))
                        out.push_back(name);
            } else if (key != p && (key.second == p.second || (key.first == p.second && !key.second))) {
                for (const Expr* name : names)
                    if (isRead(name))
                        out.push_back(name);
            }
        }
        return out;
    }

    void judge(const CFG& cfg)
    {
        const unsigned count = m_places.size();
        const unsigned blocks = cfg.getNumBlockIDs();
        // A name read anywhere in an expression is read where the
        // expression starts: a path through the expression that skips the
        // part that names it (the right of || and &&, a branch of ?:)
        // decided the expression's value without needing it.
        llvm::DenseMap<const Expr*, llvm::SmallVector<unsigned, 2>> readBy;
        for (const auto& [p, names] : m_names)
            if (const int i = indexOf(p); i >= 0)
                for (const Expr* name : names)
                    if (isRead(name))
                        if (const auto it = m_wholeOf.find(name); it != m_wholeOf.end()) {
                            readBy[it->second].push_back(unsigned(i));
                            if (m_places[i].whole >= 0)
                                readBy[it->second].push_back(unsigned(m_places[i].whole));
                        }
        // A member of an object is read wherever the object is named other
        // than to reach one of its members (handed on, a function of its
        // own called, a pointer to it set anew), and wherever the same
        // member of another object (which may be this one) is read.
        for (unsigned i = 0; i < count; ++i)
            if (m_places[i].key.second)
                for (const Expr* name : objectNames(m_places[i].key))
                    if (const auto it = m_wholeOf.find(name); it != m_wholeOf.end())
                        readBy[it->second].push_back(i);
        std::vector<std::vector<Event>> evs(blocks);
        for (const CFGBlock* b : cfg) {
            llvm::SmallPtrSet<const Expr*, 8> started;
            std::vector<Event>& out = evs[b->getBlockID()];
            for (const CFGElement& element : *b)
                if (const auto s = element.getAs<CFGStmt>()) {
                    if (const auto* e = llvm::dyn_cast<Expr>(s->getStmt()))
                        if (const auto it = m_wholeOf.find(e); it != m_wholeOf.end() && started.insert(it->second).second)
                            if (const auto r = readBy.find(it->second); r != readBy.end())
                                for (const unsigned i : r->second)
                                    out.push_back({Event::Read, i, s->getStmt(), nullptr});
                    events(s->getStmt(), out);
                }
        }

        // At the function's end a member, or a place behind a reference,
        // lives on (what reads it later reads the last store); a place of
        // the function's own is gone.
        State atEnd{llvm::BitVector(count), llvm::BitVector(count)};
        for (unsigned i = 0; i < count; ++i)
            if (!m_places[i].own)
                atEnd.live.set(i);
        const CFGBlock* exit = &cfg.getExit();
        const auto after = [&](const CFGBlock* b, const std::vector<State>& before) {
            if (b == exit)
                return atEnd;
            State s{llvm::BitVector(count), llvm::BitVector(count)};
            for (const CFGBlock::AdjacentBlock& next : b->succs())
                if (const CFGBlock* n = next.getReachableBlock()) {
                    s.live |= before[n->getBlockID()].live;
                    s.over |= before[n->getBlockID()].over;
                }
            return s;
        };

        // Backwards to a fixed point (from nothing read, nothing stored over).
        std::vector<State> before(blocks, State{llvm::BitVector(count), llvm::BitVector(count)});
        for (bool changed = true; changed;) {
            changed = false;
            for (const CFGBlock* b : cfg) {
                State s = after(b, before);
                transfer(evs[b->getBlockID()], s, [](std::size_t, bool) {});
                if (s != before[b->getBlockID()]) {
                    before[b->getBlockID()] = s;
                    changed = true;
                }
            }
        }

        // The stores of blocks the function can reach.
        llvm::BitVector reached(blocks);
        std::vector<const CFGBlock*> todo{&cfg.getEntry()};
        reached.set(cfg.getEntry().getBlockID());
        while (!todo.empty()) {
            const CFGBlock* b = todo.back();
            todo.pop_back();
            for (const CFGBlock::AdjacentBlock& next : b->succs())
                if (const CFGBlock* n = next.getReachableBlock(); n && !reached.test(n->getBlockID())) {
                    reached.set(n->getBlockID());
                    todo.push_back(n);
                }
        }
        for (const CFGBlock* b : cfg) {
            if (!reached.test(b->getBlockID()))
                continue;
            State s = after(b, before);
            transfer(evs[b->getBlockID()], s, [&](std::size_t k, bool over) { unread(cfg, evs, b, k, over); });
        }
    }

    // Tell of a store whose value is stored over before it is read on some
    // path (`storedOver`; found again forwards, to name the store over it),
    // or else is read on no path.
    void unread(const CFG& cfg, const std::vector<std::vector<Event>>& evs, const CFGBlock* from, std::size_t k,
        bool storedOver) const
    {
        const Event& store = evs[from->getBlockID()][k];
        const Place& place = m_places[store.place];
        const SourceLocation at = storeLocation(store);
        if (!m_suite.ofProduct(at))
            return;

        const Stmt* over = nullptr;
        if (storedOver) {
            struct Step {
                const CFGBlock* block;
                std::size_t first;
            };
            std::vector<Step> todo{{from, k + 1}};
            llvm::BitVector seen(cfg.getNumBlockIDs());
            for (std::size_t t = 0; t < todo.size() && !over; ++t) {
                const Step step = todo[t];
                const std::vector<Event>& block = evs[step.block->getBlockID()];
                bool stopped = false;
                for (std::size_t i = step.first; i < block.size() && !stopped && !over; ++i) {
                    const Event& ev = block[i];
                    if (ev.kind == Event::ReadAll)
                        stopped = !place.own;
                    else if (ev.place != store.place)
                        continue;
                    else if (ev.kind == Event::Store)
                        over = ev.at;
                    else
                        stopped = true;
                }
                if (over || stopped || step.block == &cfg.getExit())
                    continue;
                for (const CFGBlock::AdjacentBlock& next : step.block->succs())
                    if (const CFGBlock* n = next.getReachableBlock(); n && !seen.test(n->getBlockID())) {
                        seen.set(n->getBlockID());
                        todo.push_back({n, 0});
                    }
            }
            if (!over)
                return;  // (a path the search did not find again)
        }

        std::string name = place.key.first->getNameAsString();
        if (place.key.second)
            name = "the member " + place.key.second->getNameAsString() + " of " + name;
        else if (llvm::isa<FieldDecl>(place.key.first))
            name = "the member " + name;
        else if (const auto* d = llvm::dyn_cast<DecompositionDecl>(place.key.first)) {
            name = "the binding [";
            for (const BindingDecl* b : d->bindings())
                name += (name.back() == '[' ? "" : ", ") + b->getNameAsString();
            name += "]";
        }
        const std::string what = "the result of " + m_results.calleeName(store.result) + " stored in " + name;
        std::string text;
        if (!over)
            text = what + " is never read: act on it (tell the user, stop what follows), or cast it to void with the "
                          "reason beside it";
        else if (over == store.at)
            text = what + " is not read before the loop's next pass stores over it: only the last pass's result "
                          "would be acted on; act on each pass's result before the loop goes on (tell the user, "
                          "stop what follows)";
        else
            text = what + " is stored over before it is read (on at least one path): act on it before the next "
                          "store (tell the user, stop what follows)";
        if (!m_results.error(at, text))
            return;
        if (over && over != store.at)
            m_suite.note(storeLocation({Event::Store, store.place, over, nullptr}), "stored over here");
        if (const auto it = m_names.find(place.key); it != m_names.end())
            for (const Expr* n : it->second)
                if (const auto why = m_notRead.find(n); why != m_notRead.end())
                    m_suite.note(n->getExprLoc(),
                        why->second.why == Why::Statement ? "not a read: the value of this statement goes nowhere"
                            : why->second.why == Why::EmptyIf
                            ? "not a read: the if it decides does nothing either way"
                            : "not a read: it is passed to " + why->second.taker + ", which never reads that parameter");
        instantiated();
    }

    static SourceLocation storeLocation(const Event& ev)
    {
        if (const auto* d = llvm::dyn_cast<DeclStmt>(ev.at))
            return d->getSingleDecl() ? d->getSingleDecl()->getLocation() : d->getBeginLoc();
        return ev.at->getBeginLoc();
    }

    const Results& m_results;
    const Suite& m_suite;
    ASTContext& m_ctx;
    const FunctionDecl* m_f;
    bool m_flow;
    SourceLocation m_instantiatedAt;

    llvm::SetVector<PlaceKey> m_resultPlaces;  // places a result is stored in
    llvm::DenseSet<PlaceKey> m_escaped;
    llvm::SmallPtrSet<const Expr*, 16> m_storeTargets;
    llvm::DenseMap<const Expr*, NotRead> m_notRead;
    llvm::SmallPtrSet<const Expr*, 16> m_fieldThis;  // this, where it only reaches a member
    llvm::MapVector<PlaceKey, llvm::SmallVector<const Expr*, 4>> m_names;
    llvm::SmallPtrSet<const Expr*, 16> m_memberBases;  // what names an object where only its member place is named
    const Expr* m_whole = nullptr;
    llvm::DenseMap<const Expr*, const Expr*> m_wholeOf;  // each expression's whole
    llvm::SmallPtrSet<const Expr*, 16> m_statements;      // expressions whose value goes nowhere

    llvm::DenseMap<PlaceKey, unsigned> m_index;
    std::vector<Place> m_places;
};

class Visitor : public RecursiveASTVisitor<Visitor> {
public:
    explicit Visitor(const Suite& suite) : m_suite(suite) {}

    bool shouldVisitLambdaBodies() const { return true; }

    // The product's functions (lambdas and templates too), judged once the
    // whole source is read: a function's body may call what is defined below it.
    bool VisitLambdaExpr(LambdaExpr* l)
    {
        if (m_suite.ofProduct(l->getBeginLoc()))
            m_functions.insert(l->getCallOperator());
        return true;
    }
    bool VisitFunctionTemplateDecl(FunctionTemplateDecl* t)
    {
        if (m_suite.ofProduct(t->getLocation()))
            m_templates.insert(t);
        return true;
    }

    // namecut: a Qt text cut by four characters at its end.
    bool VisitCXXMemberCallExpr(CXXMemberCallExpr* call)
    {
        const CXXMethodDecl* method = call->getMethodDecl();
        if (!method || !method->getIdentifier() || !m_suite.ofProduct(call->getExprLoc()))
            return true;
        static const llvm::StringRef texts[] = {"QString", "QByteArray", "QStringView", "QByteArrayView",
                                                "QLatin1String", "QLatin1StringView", "QAnyStringView"};
        const std::string owner = method->getParent()->getQualifiedNameAsString();
        if (std::find(std::begin(texts), std::end(texts), owner) == std::end(texts))
            return true;
        const llvm::StringRef name = method->getName();
        const unsigned args = call->getNumArgs();
        bool cut = false;
        if ((name == "chop" || name == "chopped") && args == 1)
            cut = isFour(call->getArg(0));
        else if ((name == "left" || name == "first" || name == "truncate" || name == "resize") && args >= 1)
            cut = isSizeLessFour(call->getArg(0));
        else if ((name == "mid" || name == "sliced") && args == 2 && isZero(call->getArg(0)))
            cut = isSizeLessFour(call->getArg(1));
        if (cut)
            m_suite.error(call->getExprLoc(),
                "a text cut by four characters at its end (" + name.str()
                    + "): a file name cut by count loses a name without a three-letter extension (\"noext\" gives "
                      "\"n\"); name an output by korvan::outputFileName (shared/outputname.h), and any other count "
                      "by what it counts");
        return true;
    }

    bool VisitFunctionDecl(FunctionDecl* f)
    {
        if (f->doesThisDeclarationHaveABody() && !f->isImplicit() && !f->isDefaulted()
            && m_suite.ofProduct(f->getLocation()))
            m_functions.insert(f);
        keptToItself(f);
        return true;
    }

    const llvm::SetVector<const FunctionDecl*>& functions() const { return m_functions; }
    const llvm::SetVector<const FunctionTemplateDecl*>& templates() const { return m_templates; }

private:
    // A function or function template a source keeps to itself.
    void keptToItself(FunctionDecl* f)
    {
        if (!f->doesThisDeclarationHaveABody() || f->isTemplateInstantiation() || llvm::isa<CXXMethodDecl>(f))
            return;
        const DeclContext* dc = f->getDeclContext();
        while (dc && (dc->isInlineNamespace() || (llvm::isa<NamespaceDecl>(dc) && llvm::cast<NamespaceDecl>(dc)->isAnonymousNamespace())))
            dc = dc->getParent();
        if (!dc || !(dc->isFileContext()))
            return;
        if (f->getFormalLinkage() != InternalLinkage && !f->isInAnonymousNamespace())
            return;
        const std::string file = m_suite.fileOf(f->getLocation()).str();
        const llvm::StringRef ext = llvm::StringRef(file).rsplit('.').second;
        if (!m_suite.inSuite(file) || !(ext == "cpp" || ext == "cc" || ext == "cxx"))
            return;
        std::string name = f->getQualifiedNameAsString();
        for (std::size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;)
            name.erase(at, 23);
        const auto [it, added] = m_kept.try_emplace(name, Kept{file, f->getLocation()});
        if (!added && it->second.file != file) {
            m_suite.error(f->getLocation(), name + " is kept to itself by " + it->second.file + " and by " + file
                    + "; compiled in one batch the two meet: one place for one helper, else a name of its own");
            m_suite.note(it->second.at, "kept to itself here");
        }
    }

    static bool isLiteral(const Expr* e, unsigned value)
    {
        const auto* literal = llvm::dyn_cast_or_null<IntegerLiteral>(e ? e->IgnoreParenCasts() : nullptr);
        return literal && literal->getValue() == value;
    }
    static bool isFour(const Expr* e) { return isLiteral(e, 4); }
    static bool isZero(const Expr* e) { return isLiteral(e, 0); }
    // size() - 4 (length(), count() alike), also as an argument of
    // std::max or std::min.
    static bool isSizeLessFour(const Expr* e)
    {
        if (!e)
            return false;
        e = e->IgnoreParenCasts();
        if (const auto* call = llvm::dyn_cast<CallExpr>(e); call && !llvm::isa<CXXMemberCallExpr>(call)) {
            const FunctionDecl* f = call->getDirectCallee();
            const llvm::StringRef callee = f && f->getIdentifier() ? f->getName() : llvm::StringRef();
            if ((callee != "max" && callee != "min") || !f->isInStdNamespace())
                return false;
            for (const Expr* arg : call->arguments())
                if (isSizeLessFour(arg))
                    return true;
            return false;
        }
        const auto* less = llvm::dyn_cast<BinaryOperator>(e);
        if (!less || less->getOpcode() != BO_Sub || !isFour(less->getRHS()))
            return false;
        const auto* size = llvm::dyn_cast<CXXMemberCallExpr>(less->getLHS()->IgnoreParenCasts());
        const CXXMethodDecl* m = size ? size->getMethodDecl() : nullptr;
        if (!m || !m->getIdentifier())
            return false;
        const llvm::StringRef n = m->getName();
        return n == "size" || n == "length" || n == "count";
    }

    struct Kept {
        std::string file;
        SourceLocation at;
    };
    const Suite& m_suite;
    llvm::StringMap<Kept> m_kept;
    llvm::SetVector<const FunctionDecl*> m_functions;
    llvm::SetVector<const FunctionTemplateDecl*> m_templates;
};

// --- alone: each product source compiles on its own -----------------------------

// The #include lines the compiler met: for each file it entered, the files
// its lines included (one already in, skipped, too).
struct IncludeLines {
    llvm::DenseSet<const FileEntry*> entered;
    llvm::DenseMap<const FileEntry*, std::vector<const FileEntry*>> lines;

    // A precompiled header's, kept beside it ("PCH.includes": "FILE" for a
    // file entered, "FILE<TAB>INCLUDED" for a line) by the compile that
    // made it, and read by each compile that uses it.
    static std::string besidePch(llvm::StringRef pch) { return pch.str() + ".includes"; }
    // False when the file cannot be written.
    bool write(const std::string& path) const
    {
        std::string text;
        for (const FileEntry* f : entered) {
            const llvm::StringRef from = f->tryGetRealPathName();
            text += from.str() + "\n";
            if (const auto it = lines.find(f); it != lines.end())
                for (const FileEntry* to : it->second)
                    text += from.str() + "\t" + to->tryGetRealPathName().str() + "\n";
        }
        const std::string part = path + ".part";
        std::error_code failed;
        {
            llvm::raw_fd_ostream out(part, failed);
            if (failed)
                return false;
            out << text;
            out.close();
            if (out.has_error()) {
                out.clear_error();
                return false;
            }
        }
        return !llvm::sys::fs::rename(part, path);
    }
    void read(const std::string& path, FileManager& files)
    {
        const llvm::ErrorOr<std::unique_ptr<llvm::MemoryBuffer>> buffer = llvm::MemoryBuffer::getFile(path);
        if (!buffer)
            return;
        for (llvm::StringRef text = (*buffer)->getBuffer(); !text.empty();) {
            llvm::StringRef line;
            std::tie(line, text) = text.split('\n');
            const auto [from, to] = line.split('\t');
            const llvm::ErrorOr<const FileEntry*> f = files.getFile(from);
            if (!f)
                continue;
            if (to.empty()) {
                entered.insert(*f);
                lines.try_emplace(*f);
            } else if (const llvm::ErrorOr<const FileEntry*> t = files.getFile(to)) {
                lines[*f].push_back(*t);
            }
        }
    }
};

class IncludesSeen : public PPCallbacks {
public:
    IncludesSeen(const SourceManager& sm, IncludeLines& seen) : m_sm(sm), m_seen(seen) {}

    void FileChanged(SourceLocation loc, FileChangeReason reason, SrcMgr::CharacteristicKind, FileID) override
    {
        if (reason == EnterFile)
            if (const FileEntry* f = m_sm.getFileEntryForID(m_sm.getFileID(loc)))
                m_seen.entered.insert(f);
    }
    void InclusionDirective(SourceLocation hash, const Token&, StringRef, bool, CharSourceRange, const FileEntry* file,
        StringRef, StringRef, const Module*, SrcMgr::CharacteristicKind) override
    {
        if (const FileEntry* from = m_sm.getFileEntryForID(m_sm.getFileID(m_sm.getExpansionLoc(hash))); from && file)
            m_seen.lines[from].push_back(file);
    }

private:
    const SourceManager& m_sm;
    IncludeLines& m_seen;
};

// The files each file includes, and the files a file reaches through them:
// as the compiler met its #include lines, in this compile or in the one
// that made its precompiled header; a file met in neither, by the #include
// lines of its text, found as the compiler finds them (the includer's
// folder for a quoted name, then the search folders), every line whatever
// #if it stands under, an #include_next every file of its name in the
// search folders.
class Includes {
public:
    Includes(const Suite& suite, Preprocessor& pp, const IncludeLines& here, const IncludeLines& pch)
        : m_suite(suite), m_pp(pp), m_here(here), m_pch(pch)
    {
    }

    const llvm::DenseSet<const FileEntry*>& reached(const FileEntry* from)
    {
        std::unique_ptr<llvm::DenseSet<const FileEntry*>>& known = m_reached[from];
        if (known)
            return *known;
        known = std::make_unique<llvm::DenseSet<const FileEntry*>>();
        std::vector<const FileEntry*> todo{from};
        known->insert(from);
        while (!todo.empty()) {
            const FileEntry* f = todo.back();
            todo.pop_back();
            for (const FileEntry* next : direct(f))
                if (known->insert(next).second)
                    todo.push_back(next);
        }
        return *known;
    }

private:
    const std::vector<const FileEntry*>& direct(const FileEntry* f)
    {
        const auto [it, added] = m_direct.try_emplace(f);
        if (!added)
            return it->second;
        // (A file whose guard does not hold all of it is entered again each
        // time it is included, where the lines its guard holds are skipped:
        // its lines are those of every time it was met.)
        bool met = false;
        std::vector<const FileEntry*> out;
        for (const IncludeLines* seen : {&m_here, &m_pch})
            if (seen->entered.count(f)) {
                met = true;
                if (const auto lines = seen->lines.find(f); lines != seen->lines.end())
                    for (const FileEntry* to : lines->second)
                        if (std::find(out.begin(), out.end(), to) == out.end())
                            out.push_back(to);
            }
        if (met)
            return m_direct[f] = std::move(out);
        if (const llvm::Optional<llvm::MemoryBufferRef> buffer = m_suite.sources().getMemoryBufferForFileOrNone(f)) {
            for (llvm::StringRef text = buffer->getBuffer(); !text.empty();) {
                llvm::StringRef line;
                std::tie(line, text) = text.split('\n');
                line = line.ltrim(" \t");
                if (!line.consume_front("#"))
                    continue;
                line = line.ltrim(" \t");
                bool next = false;
                if (line.consume_front("include_next"))
                    next = true;
                else if (!line.consume_front("include") && !line.consume_front("import"))
                    continue;
                line = line.ltrim(" \t");
                const bool angled = line.consume_front("<");
                if (!angled && !line.consume_front("\""))
                    continue;
                const std::size_t end = line.find(angled ? '>' : '"');
                if (end != llvm::StringRef::npos)
                    find(line.take_front(end), angled, next, f, out);
            }
        }
        return m_direct[f] = std::move(out);
    }

    void find(llvm::StringRef name, bool angled, bool next, const FileEntry* includer,
        std::vector<const FileEntry*>& out) const
    {
        FileManager& files = m_suite.sources().getFileManager();
        const auto in = [&](llvm::StringRef folder) {
            llvm::SmallString<256> path(folder);
            llvm::sys::path::append(path, name);
            const llvm::ErrorOr<const FileEntry*> file = files.getFile(path);
            if (!file || *file == includer)
                return false;
            out.push_back(*file);
            return true;
        };
        if (!angled && !next && includer->getDir() && in(includer->getDir()->getName()))
            return;
        const HeaderSearch& search = m_pp.getHeaderSearchInfo();
        for (auto d = angled ? search.angled_dir_begin() : search.search_dir_begin(); d != search.search_dir_end(); ++d)
            if (d->isNormalDir() && in(d->getDir()->getName()) && !next)
                return;
    }

    const Suite& m_suite;
    Preprocessor& m_pp;
    const IncludeLines& m_here;
    const IncludeLines& m_pch;
    llvm::DenseMap<const FileEntry*, std::vector<const FileEntry*>> m_direct;
    llvm::DenseMap<const FileEntry*, std::unique_ptr<llvm::DenseSet<const FileEntry*>>> m_reached;
};

// The macros a product file uses, each with every definition it has had.
class MacrosUsed : public PPCallbacks {
public:
    struct Use {
        SourceLocation at;
        std::string name;
        llvm::SmallVector<SourceLocation, 2> definitions;
    };

    MacrosUsed(const Suite& suite, std::vector<Use>& uses) : m_suite(suite), m_uses(uses) {}

    void MacroExpands(const Token& name, const MacroDefinition& macro, SourceRange, const MacroArgs*) override
    {
        const MacroInfo* info = macro.getMacroInfo();
        if (!info || info->isBuiltinMacro() || !m_suite.ofProduct(name.getLocation()))
            return;
        Use use{name.getLocation(), name.getIdentifierInfo() ? name.getIdentifierInfo()->getName().str() : "", {}};
        for (const MacroDirective* d = macro.getLocalDirective(); d; d = d->getPrevious())
            if (const auto* def = llvm::dyn_cast<DefMacroDirective>(d))
                use.definitions.push_back(def->getInfo()->getDefinitionLoc());
        if (use.definitions.empty())
            use.definitions.push_back(info->getDefinitionLoc());
        m_uses.push_back(std::move(use));
    }

private:
    const Suite& m_suite;
    std::vector<Use>& m_uses;
};

// What each product file (a source, one of a batch, a header) uses must be
// declared in a file it reaches through its own #include lines: the build
// compiles the product's libraries a few sources at a time as one, behind
// a precompiled header, where a name a source never includes may come from
// the header or from a source before it in its batch (an include, a
// using-directive, a helper, a macro of its own); compiled alone, another
// way or by another compiler, it does not compile. Uses are the
// declarations the file's code names (a function, a variable, an
// enumerator, a type, a template, a member, a constructor a value is made
// with, a using-declaration a name was found through), the definitions of
// the classes it needs whole (a value of one kept, made, returned or
// deleted, its size, a base, a cast between base and derived), the
// namespaces it finds names in unqualified (a using-directive for them) and
// the macros it expands.
class AloneUses : public RecursiveASTVisitor<AloneUses> {
public:
    AloneUses(const Suite& suite, Includes& includes) : m_suite(suite), m_includes(includes) {}

    bool shouldVisitImplicitCode() const { return true; }
    bool shouldVisitLambdaBodies() const { return true; }

    // A declaration of the file's own, in the namespace that holds it.
    void traverseTop(Decl* d)
    {
        m_context = d->getDeclContext();
        TraverseDecl(d);
    }

    bool TraverseDecl(Decl* d)
    {
        // (The functions the compiler declares itself, a class's implicit
        // members, are made where the class is: the class's own uses are
        // judged. A lambda's class holds the lambda's body, a range for's
        // implicit variables its range.)
        const auto* r = llvm::dyn_cast_or_null<CXXRecordDecl>(d);
        if (!d || (d->isImplicit() && (llvm::isa<FunctionDecl>(d) || (r && !r->isLambda()))))
            return true;
        const DeclContext* outer = m_context;
        if (const auto* dc = llvm::dyn_cast<DeclContext>(d))
            m_context = dc;
        const bool result = RecursiveASTVisitor::TraverseDecl(d);
        m_context = outer;
        return result;
    }

    // The first component of a qualified name is found unqualified; the
    // types after it are found in what comes before them.
    bool TraverseNestedNameSpecifierLoc(NestedNameSpecifierLoc q)
    {
        for (NestedNameSpecifierLoc c = q; c; c = c.getPrefix()) {
            const NestedNameSpecifier* s = c.getNestedNameSpecifier();
            if (c.getPrefix()) {
                if (s->getAsType())
                    m_qualified.insert(c.getTypeLoc().getBeginLoc().getRawEncoding());
                continue;
            }
            if (const NamespaceAliasDecl* alias = s->getAsNamespaceAlias()) {
                need(c.getLocalBeginLoc(), alias, false);
                unqualified(c.getLocalBeginLoc(), alias);
            } else if (const NamespaceDecl* ns = s->getAsNamespace()) {
                need(c.getLocalBeginLoc(), ns, false);
                unqualified(c.getLocalBeginLoc(), ns);
            }
        }
        return RecursiveASTVisitor::TraverseNestedNameSpecifierLoc(q);
    }

    // A default argument or member initialiser is judged where it is
    // written, not where it is used.
    bool TraverseCXXDefaultArgExpr(CXXDefaultArgExpr*) { return true; }
    bool TraverseCXXDefaultInitExpr(CXXDefaultInitExpr*) { return true; }

    bool VisitUsingDecl(UsingDecl* u)
    {
        for (const UsingShadowDecl* shadow : u->shadows())
            m_usings.push_back(shadow);
        return true;
    }

    bool VisitUsingDirectiveDecl(UsingDirectiveDecl* d)
    {
        need(d->getLocation(), d->getNominatedNamespace(), false);
        m_directives.push_back(d);
        return true;
    }

    bool VisitCallExpr(CallExpr* call)
    {
        if (call->usesADL())
            if (const auto* r = llvm::dyn_cast<DeclRefExpr>(call->getCallee()->IgnoreParenImpCasts()))
                m_adl.insert(r);
        if (call->isPRValue())
            whole(call->getExprLoc(), call->getType());
        return true;
    }
    bool VisitDeclRefExpr(DeclRefExpr* e)
    {
        const ValueDecl* d = e->getDecl();
        if (d->getParentFunctionOrMethod() || llvm::isa<NonTypeTemplateParmDecl>(d))
            return true;  // the function's own
        need(e->getLocation(), d, false);
        if (llvm::isa<UsingShadowDecl>(e->getFoundDecl()) || (!e->hasQualifier() && !m_adl.count(e)))
            unqualified(e->getLocation(), d);
        return true;
    }
    bool VisitMemberExpr(MemberExpr* e)
    {
        need(e->getMemberLoc(), e->getMemberDecl(), false);
        return true;
    }
    bool VisitCXXConstructExpr(CXXConstructExpr* e)
    {
        need(e->getLocation(), e->getConstructor(), false);
        return true;
    }
    bool VisitCXXNewExpr(CXXNewExpr* e)
    {
        whole(e->getBeginLoc(), e->getAllocatedType());
        if (const FunctionDecl* f = e->getOperatorNew(); f && !f->isImplicit())
            need(e->getBeginLoc(), f, false);
        return true;
    }
    bool VisitCXXDeleteExpr(CXXDeleteExpr* e)
    {
        whole(e->getBeginLoc(), e->getDestroyedType());
        return true;
    }
    bool VisitCastExpr(CastExpr* e)
    {
        switch (e->getCastKind()) {
        case CK_DerivedToBase:
        case CK_UncheckedDerivedToBase:
        case CK_BaseToDerived: {
            QualType from = e->getSubExpr()->getType();
            if (from->isPointerType())
                from = from->getPointeeType();
            whole(e->getExprLoc(), from);
            QualType to = e->getType();
            if (to->isPointerType())
                to = to->getPointeeType();
            whole(e->getExprLoc(), to);
            break;
        }
        default:
            break;
        }
        return true;
    }
    bool VisitUnaryExprOrTypeTraitExpr(UnaryExprOrTypeTraitExpr* e)
    {
        if (e->getKind() == UETT_SizeOf || e->getKind() == UETT_AlignOf)
            whole(e->getBeginLoc(), e->getTypeOfArgument());
        return true;
    }
    bool VisitCXXStdInitializerListExpr(CXXStdInitializerListExpr* e)
    {
        whole(e->getBeginLoc(), e->getType());
        return true;
    }
    bool VisitVarDecl(VarDecl* v)
    {
        if (const auto* p = llvm::dyn_cast<ParmVarDecl>(v)) {
            const auto* f = llvm::dyn_cast_or_null<FunctionDecl>(p->getDeclContext());
            if (f && f->doesThisDeclarationHaveABody())
                whole(p->getLocation(), p->getType());
            return true;
        }
        if (!llvm::isa<DecompositionDecl>(v) && v->isThisDeclarationADefinition() != VarDecl::DeclarationOnly)
            whole(v->getLocation(), v->getType());
        return true;
    }
    bool VisitFieldDecl(FieldDecl* f)
    {
        whole(f->getLocation(), f->getType());
        return true;
    }
    bool VisitFunctionDecl(FunctionDecl* f)
    {
        if (f->doesThisDeclarationHaveABody() && !llvm::isa<CXXConstructorDecl>(f) && !llvm::isa<CXXDestructorDecl>(f))
            whole(f->getLocation(), f->getReturnType());
        return true;
    }
    bool VisitCXXRecordDecl(CXXRecordDecl* r)
    {
        if (r->isThisDeclarationADefinition())
            for (const CXXBaseSpecifier& base : r->bases())
                whole(base.getBeginLoc(), base.getType());
        return true;
    }

    bool VisitElaboratedTypeLoc(ElaboratedTypeLoc t)
    {
        const ElaboratedTypeKeyword keyword = t.getTypePtr()->getKeyword();
        if (t.getQualifierLoc())
            m_qualified.insert(t.getNamedTypeLoc().getBeginLoc().getRawEncoding());
        else if (keyword == ETK_Class || keyword == ETK_Struct || keyword == ETK_Union || keyword == ETK_Interface)
            m_declaring.insert(t.getNamedTypeLoc().getBeginLoc().getRawEncoding());
        return true;
    }
    bool VisitTagTypeLoc(TagTypeLoc t)
    {
        // (`class X` unqualified declares X where no X is found: no use.)
        if (!m_declaring.count(t.getBeginLoc().getRawEncoding()))
            named(t.getNameLoc(), t.getDecl(), t.getBeginLoc());
        return true;
    }
    bool VisitTypedefTypeLoc(TypedefTypeLoc t)
    {
        named(t.getNameLoc(), t.getTypedefNameDecl(), t.getBeginLoc());
        return true;
    }
    bool VisitTemplateSpecializationTypeLoc(TemplateSpecializationTypeLoc t)
    {
        if (const TemplateDecl* d = t.getTypePtr()->getTemplateName().getAsTemplateDecl())
            named(t.getTemplateNameLoc(), d, t.getBeginLoc());
        return true;
    }
    bool VisitUsingTypeLoc(UsingTypeLoc t)
    {
        if (const NamedDecl* target = t.getFoundDecl()->getTargetDecl()) {
            need(t.getNameLoc(), target, false);
            unqualified(t.getNameLoc(), target);
        }
        return true;
    }

    // What the macros used need: one of their definitions.
    void macros(const std::vector<MacrosUsed::Use>& uses)
    {
        for (const MacrosUsed::Use& use : uses) {
            const FileEntry* file = productFile(use.at);
            if (!file)
                continue;
            const llvm::DenseSet<const FileEntry*>& seen = m_includes.reached(file);
            if (std::none_of(use.definitions.begin(), use.definitions.end(),
                    [&](SourceLocation d) { return in(d, seen); }))
                tell(use.at, file, "the macro " + use.name, use.definitions.front(), "defined");
        }
    }

    // The names found unqualified outside the namespace that holds them: a
    // using-directive for the namespace or a using-declaration of the name,
    // in reach.
    void namespaces()
    {
        for (const Unqualified& u : m_unqualified) {
            const llvm::DenseSet<const FileEntry*>& seen = m_includes.reached(u.file);
            const bool directed = std::any_of(m_directives.begin(), m_directives.end(), [&](const UsingDirectiveDecl* d) {
                const NamespaceDecl* nominated = d->getNominatedNamespace();
                return nominated && nominated->getPrimaryContext() == u.in->getPrimaryContext() && in(d->getLocation(), seen);
            });
            const bool declared = std::any_of(m_usings.begin(), m_usings.end(), [&](const UsingShadowDecl* s) {
                return entity(s->getTargetDecl()) == entity(u.decl) && in(s->getLocation(), seen);
            });
            if (!directed && !declared)
                tell(u.at, u.file, u.decl->getQualifiedNameAsString() + ", found here outside its namespace,", u.through,
                    "let in by a using-declaration or -directive");
        }
    }

private:
    struct Unqualified {
        SourceLocation at;
        const FileEntry* file;
        const NamedDecl* decl;
        const NamespaceDecl* in;
        SourceLocation through;  // a using-declaration or -directive that lets it in
    };

    // A product file's real file, where a location's text stands (after
    // macros: where they were used).
    const FileEntry* productFile(SourceLocation at) const
    {
        if (at.isInvalid() || !m_suite.ofProduct(at))
            return nullptr;
        const SourceManager& sm = m_suite.sources();
        return sm.getFileEntryForID(sm.getFileID(sm.getExpansionLoc(at)));
    }

    // Whether a declaration's place is in what a file reaches (a place of
    // no file, the compiler's own or the command line's, always is).
    bool in(SourceLocation at, const llvm::DenseSet<const FileEntry*>& seen) const
    {
        if (at.isInvalid())
            return true;
        const SourceManager& sm = m_suite.sources();
        const FileEntry* f = sm.getFileEntryForID(sm.getFileID(sm.getExpansionLoc(at)));
        return !f || seen.count(f);
    }

    // A type's class (through arrays, not references or pointers) needed
    // whole: its definition in reach.
    void whole(SourceLocation at, QualType type)
    {
        if (type.isNull() || type->isDependentType() || type->isReferenceType())
            return;
        const Type* t = type->getBaseElementTypeUnsafe();
        if (const auto* tag = t->getAsTagDecl())
            need(at, tag, true);
    }

    void named(SourceLocation at, const NamedDecl* d, SourceLocation begin)
    {
        need(at, d, false);
        if (!m_qualified.count(begin.getRawEncoding()))
            unqualified(at, d);
    }

    // A declaration used at `at`: one of its declarations (its definition,
    // for a class needed whole) in reach of the file at stands in.
    void need(SourceLocation at, const Decl* d, bool definition)
    {
        const FileEntry* file = productFile(at);
        if (!file || !d)
            return;
        const llvm::DenseSet<const FileEntry*>& seen = m_includes.reached(file);
        if (definition) {
            const auto* tag = llvm::dyn_cast<TagDecl>(d);
            if (const auto* r = llvm::dyn_cast<CXXRecordDecl>(d))
                if (const CXXRecordDecl* pattern = r->getTemplateInstantiationPattern())
                    tag = pattern;
            const TagDecl* def = tag ? tag->getDefinition() : nullptr;
            if (!def || in(def->getLocation(), seen))
                return;
            tell(at, file, "the class " + def->getQualifiedNameAsString() + ", needed whole here,", def->getLocation(),
                "defined");
            return;
        }
        if (const auto* f = llvm::dyn_cast<FunctionDecl>(d))
            if (const FunctionDecl* pattern = f->getTemplateInstantiationPattern())
                d = pattern;
        for (const Decl* r : d->redecls())
            if (in(r->getLocation(), seen) || r->isImplicit())
                return;
        const auto* n = llvm::dyn_cast<NamedDecl>(d);
        tell(at, file, n ? n->getQualifiedNameAsString() : std::string("a declaration"), d->getLocation(), "declared");
    }

    // What a using-declaration names for d: a function template for its
    // instance.
    static const Decl* entity(const NamedDecl* d)
    {
        if (const auto* f = llvm::dyn_cast<FunctionDecl>(d))
            if (const FunctionTemplateDecl* t = f->getPrimaryTemplate())
                return t->getCanonicalDecl();
        return d->getCanonicalDecl();
    }

    // A name found unqualified (or through a using-declaration), in a
    // namespace of the suite that does not enclose where it is used.
    void unqualified(SourceLocation at, const NamedDecl* d)
    {
        const FileEntry* file = productFile(at);
        if (!file || !m_context)
            return;
        if (const auto* shadow = llvm::dyn_cast<UsingShadowDecl>(d))
            d = shadow->getTargetDecl();
        const DeclContext* home = d->getDeclContext();
        while (home && (home->isTransparentContext() || home->isInlineNamespace()
                           || (llvm::isa<NamespaceDecl>(home) && llvm::cast<NamespaceDecl>(home)->isAnonymousNamespace())))
            home = home->getParent();
        const auto* ns = llvm::dyn_cast_or_null<NamespaceDecl>(home);
        if (!ns || !m_suite.ofSuite(ns->getLocation()) || ns->Encloses(m_context))
            return;
        SourceLocation through;
        for (const UsingDirectiveDecl* u : m_directives)
            if (const NamespaceDecl* nominated = u->getNominatedNamespace();
                nominated && nominated->getPrimaryContext() == ns->getPrimaryContext())
                through = u->getLocation();
        for (const UsingShadowDecl* s : m_usings)
            if (entity(s->getTargetDecl()) == entity(d))
                through = s->getLocation();
        m_unqualified.push_back({at, file, d, ns, through});
    }

    // Once for a file and the file it lacks.
    void tell(SourceLocation at, const FileEntry* file, const std::string& what, SourceLocation where, const char* verb)
    {
        const SourceManager& sm = m_suite.sources();
        const FileEntry* lacked = where.isValid() ? sm.getFileEntryForID(sm.getFileID(sm.getExpansionLoc(where))) : nullptr;
        if (!m_told.insert({file, lacked}).second)
            return;
        const std::string name = file->tryGetRealPathName().empty() ? file->getName().str() : file->tryGetRealPathName().str();
        m_suite.error(at,
            what + " is " + verb + " " + (lacked ? "in " + m_suite.fileOf(where).str() : std::string("elsewhere"))
                + ", which " + llvm::sys::path::filename(name).str()
                + " does not reach through its own #include lines: it compiles only behind the precompiled header or "
                  "after another source of its batch; include what it uses");
        if (where.isValid())
            m_suite.note(where, std::string("here"));
    }

    const Suite& m_suite;
    Includes& m_includes;
    const DeclContext* m_context = nullptr;
    llvm::DenseSet<unsigned> m_qualified;  // the begin of each type written after a qualifier
    llvm::DenseSet<unsigned> m_declaring;  // ... after class, struct or union alone
    llvm::SmallPtrSet<const DeclRefExpr*, 16> m_adl;    // the callees found by argument-dependent lookup
    std::vector<const UsingDirectiveDecl*> m_directives;
    std::vector<const UsingShadowDecl*> m_usings;
    std::vector<Unqualified> m_unqualified;
    std::set<std::pair<const FileEntry*, const FileEntry*>> m_told;
};

class Consumer : public ASTConsumer {
public:
    Consumer(CompilerInstance& ci, Folders folders) : m_suite(ci, std::move(folders))
    {
        ci.getPreprocessor().addPPCallbacks(std::make_unique<WarningsHeld>(m_suite, ci.getPreprocessor()));
        ci.getPreprocessor().addPPCallbacks(std::make_unique<MacrosUsed>(m_suite, m_macros));
        ci.getPreprocessor().addPPCallbacks(std::make_unique<IncludesSeen>(ci.getSourceManager(), m_includeLines));
        if (const std::string& pch = ci.getPreprocessorOpts().ImplicitPCHInclude; !pch.empty())
            m_pchLines.read(IncludeLines::besidePch(pch), ci.getFileManager());
    }

    void Initialize(ASTContext& ctx) override
    {
        m_visitor = std::make_unique<Visitor>(m_suite);
        m_results = std::make_unique<Results>(m_suite, ctx);
        checkCommandLine(m_suite);
    }

    // Only what this compile parses (not a precompiled header's), and of
    // that only the suite's own declarations.
    bool HandleTopLevelDecl(DeclGroupRef group) override
    {
        for (Decl* d : group)
            if (m_suite.ofSuite(d->getLocation()) || llvm::isa<NamespaceDecl>(d) || llvm::isa<LinkageSpecDecl>(d))
                traverse(d);
        return true;
    }

    // The rules of results, once every body (and every template's instance)
    // is there. The flow of a function is judged only where the compiler
    // found no other error (the tree of a source that does not compile may
    // be partial).
    void HandleTranslationUnit(ASTContext&) override
    {
        const DiagnosticConsumer* client = m_suite.compiler().getDiagnostics().getClient();
        const bool sound = !client || client->getNumErrors() <= m_suite.errors();
        for (const FunctionDecl* f : m_visitor->functions())
            FunctionRules(*m_results, f, sound && !f->isDependentContext(), {}).run();
        for (const FunctionTemplateDecl* t : m_visitor->templates())
            for (const FunctionDecl* instance : t->specializations())
                if (instance->getTemplateSpecializationKind() == TSK_ImplicitInstantiation && instance->getBody()
                    && !instance->isDependentContext())
                    FunctionRules(*m_results, instance, sound, instance->getPointOfInstantiation()).run();
        CompilerInstance& ci = m_suite.compiler();
        if (ci.getFrontendOpts().ProgramAction == frontend::GeneratePCH && !ci.getFrontendOpts().OutputFile.empty())
            if (const std::string beside = IncludeLines::besidePch(ci.getFrontendOpts().OutputFile);
                !m_includeLines.write(beside))
                m_suite.error(ci.getSourceManager().getLocForStartOfFile(ci.getSourceManager().getMainFileID()),
                    "cannot write " + beside + ", the #include lines this precompiled header met, which each compile "
                    "that uses it needs to tell what its files reach");
        // Each product file compiled alone, judged where the compiler found
        // no other error.
        if (sound) {
            Includes includes(m_suite, ci.getPreprocessor(), m_includeLines, m_pchLines);
            AloneUses alone(m_suite, includes);
            for (Decl* d : m_product)
                alone.traverseTop(d);
            alone.macros(m_macros);
            alone.namespaces();
        }
    }

private:
    void traverse(Decl* d)
    {
        if (llvm::isa<NamespaceDecl>(d) || llvm::isa<LinkageSpecDecl>(d)) {
            // A namespace's members one by one: the suite's only.
            for (Decl* member : llvm::cast<DeclContext>(d)->decls())
                if (m_suite.ofSuite(member->getLocation()) || llvm::isa<NamespaceDecl>(member)
                    || llvm::isa<LinkageSpecDecl>(member))
                    traverse(member);
            return;
        }
        m_visitor->TraverseDecl(d);
        // (A template's instance, which the compiler hands on too, is judged
        // as its template.)
        const auto* f = llvm::dyn_cast<FunctionDecl>(d);
        if (m_suite.ofProduct(d->getLocation()) && !(f && f->isTemplateInstantiation()))
            m_product.push_back(d);
    }

    Suite m_suite;
    std::vector<MacrosUsed::Use> m_macros;
    IncludeLines m_includeLines;  // this compile's
    IncludeLines m_pchLines;      // its precompiled header's
    std::vector<Decl*> m_product;  // the product's declarations this compile parsed, outside namespaces
    std::unique_ptr<Visitor> m_visitor;
    std::unique_ptr<Results> m_results;
};

class Action : public PluginASTAction {
protected:
    std::unique_ptr<ASTConsumer> CreateASTConsumer(CompilerInstance& ci, llvm::StringRef) override
    {
        return std::make_unique<Consumer>(ci, m_folders);
    }

    bool ParseArgs(const CompilerInstance& ci, const std::vector<std::string>& args) override
    {
        for (const std::string& a : args) {
            llvm::StringRef arg(a);
            if (arg.consume_front("root="))
                m_folders.root = arg.rtrim('/').str();
            else if (arg.consume_front("build="))
                m_folders.build = arg.rtrim('/').str();
            else if (arg.consume_front("product="))
                for (llvm::StringRef rest = arg; !rest.empty();) {
                    const auto [folder, after] = rest.split(',');
                    if (!folder.empty())
                        m_folders.product.push_back(folder.str());
                    rest = after;
                }
        }
        if (m_folders.root.empty()) {
            DiagnosticsEngine& d = ci.getDiagnostics();
            d.Report(d.getCustomDiagID(DiagnosticsEngine::Error, "korvanrules: no root= argument"));
            return false;
        }
        return true;
    }

    ActionType getActionType() override { return AddBeforeMainAction; }

private:
    Folders m_folders;
};

} // namespace

static FrontendPluginRegistry::Add<Action> registered("korvanrules", "the suite's rules, held by the compiler");
