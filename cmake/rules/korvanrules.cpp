// The suite's rules, held by the compiler itself: clang loads this plugin
// into every compile of the suite's clang builds (cmake/Korvan.cmake), and a
// source that breaks a rule does not compile, however it is spelled. It
// judges what the compiler reads (the tree after macros, pragmas and the
// command line), never the text:
//
//   dropped    a call whose result says whether something worked, dropped:
//              a result of bool or std::optional, or of a type of the
//              suite's own (a struct, or an enum that says so with
//              [[nodiscard]]; through an alias too), of a function of the
//              suite, a lambda, a std::function, a function object or a
//              function pointer; through a macro, a ternary or a comma
//              alike. A call of a library's named function (Qt's, the
//              standard's) is the library's contract; a cast to void is a
//              drop said aloud (the source checks want its reason beside
//              it).
//   overwritten such a result stored in a local variable and stored over
//              before anything read it.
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
//   warnings   the suite's warnings in effect in every line of its sources:
//              no diagnostic pragma (#pragma or _Pragma, the library's
//              macros too), no line of the suite taken for a system header
//              (#pragma GCC system_header, a line marker, an -isystem
//              folder of the suite), and the command line (option files
//              too) leaves the suite's warnings on, its errors errors.
//
// The suite's files are those below the source folder (argument
// "root=FOLDER") and outside the build folder ("build=FOLDER"); the rules of
// results hold in the product's folders ("product=FOLDER,FOLDER", below the
// source folder), the others in every file of the suite.
#include "clang/AST/ASTConsumer.h"
#include "clang/AST/ASTContext.h"
#include "clang/AST/Attr.h"
#include "clang/AST/DeclCXX.h"
#include "clang/AST/DeclTemplate.h"
#include "clang/AST/ExprCXX.h"
#include "clang/AST/RecursiveASTVisitor.h"
#include "clang/Basic/DiagnosticIDs.h"
#include "clang/Basic/SourceManager.h"
#include "clang/Frontend/CompilerInstance.h"
#include "clang/Frontend/FrontendPluginRegistry.h"
#include "clang/Lex/Lexer.h"
#include "clang/Lex/PPCallbacks.h"
#include "clang/Lex/Preprocessor.h"
#include "llvm/ADT/DenseMap.h"
#include "llvm/ADT/StringMap.h"

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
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

    bool ofSuite(SourceLocation loc) const { return inSuite(fileOf(loc)); }
    // Of the product (not of its tests, benchmarks or fuzz targets).
    bool ofProduct(SourceLocation loc) const
    {
        const llvm::StringRef path = fileOf(loc);
        if (!inSuite(path))
            return false;
        for (const std::string& folder : m_folders.product)
            if (path.startswith(m_folders.root + "/" + folder + "/"))
                return true;
        return false;
    }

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
        m_ci.getDiagnostics().Report(loc, m_error) << text;
    }
    void note(SourceLocation loc, const std::string& text) const
    {
        m_ci.getDiagnostics().Report(loc, m_note) << text;
    }

    CompilerInstance& compiler() const { return m_ci; }

private:
    CompilerInstance& m_ci;
    Folders m_folders;
    unsigned m_error = 0;
    unsigned m_note = 0;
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

class Results {
public:
    explicit Results(const Suite& suite, ASTContext& ctx) : m_suite(suite), m_ctx(ctx) {}

    // Whether the value of call says whether something worked and must be
    // read: bool, std::optional or a type of the suite's own, of a function
    // that is no library's named function.
    bool mustRead(const CallExpr* call) const
    {
        if (!call || call->isTypeDependent() || call->isValueDependent())
            return false;
        const FunctionDecl* f = call->getDirectCallee();
        if (f && f->getReturnType()->isReferenceType())
            return false;  // a reference for chaining (a stream, *this)
        if (f && !m_suite.ofSuite(f->getLocation()) && !isCallOperator(f))
            return false;  // a library's named function: its own contract
        const QualType t = call->getType().getCanonicalType();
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
        // A struct or class of the suite's own is a result; an enum is one
        // when it says so ([[nodiscard]]): a button a box was answered with
        // is there to be read or not.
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

    // An expression whose value is dropped (a statement of its own, the
    // left of a comma, a for loop's step).
    void dropped(const Expr* e) const
    {
        e = strip(e);
        if (!e)
            return;
        if (const auto* cast = llvm::dyn_cast<ExplicitCastExpr>(e); cast && cast->getType()->isVoidType())
            return;  // said aloud
        if (const auto* c = llvm::dyn_cast<AbstractConditionalOperator>(e)) {
            dropped(c->getTrueExpr());
            dropped(c->getFalseExpr());
            return;
        }
        if (const auto* b = llvm::dyn_cast<BinaryOperator>(e); b && b->getOpcode() == BO_Comma) {
            dropped(b->getLHS());
            dropped(b->getRHS());
            return;
        }
        const auto* call = llvm::dyn_cast<CallExpr>(e);
        if (!call || !mustRead(call) || call->hasUnusedResultAttr(m_ctx))
            return;  // (the compiler itself refuses a [[nodiscard]] one)
        const SourceLocation at = call->getExprLoc();
        if (!m_suite.ofProduct(at))
            return;
        m_suite.error(at, "the result of " + calleeName(call)
                + " is dropped: act on it (tell the user, stop what follows), or cast it to void with the "
                  "reason beside it");
    }

    // The statements of a block in order: a result stored in a local
    // variable and stored over before anything read it.
    void overwritten(const CompoundStmt* block) const
    {
        llvm::DenseMap<const VarDecl*, SourceLocation> unread;
        for (const Stmt* s : block->body()) {
            const VarDecl* stored = nullptr;
            const DeclRefExpr* target = nullptr;
            if (const auto* ds = llvm::dyn_cast<DeclStmt>(s); ds && ds->isSingleDecl()) {
                if (const auto* v = llvm::dyn_cast<VarDecl>(ds->getSingleDecl()); v && v->hasLocalStorage()
                    && !v->getType()->isReferenceType() && v->getInit()
                    && mustRead(llvm::dyn_cast_or_null<CallExpr>(strip(v->getInit()))))
                    stored = v;
            } else if (const auto* e = llvm::dyn_cast<Expr>(s)) {
                const Expr* lhs = nullptr;
                const Expr* rhs = nullptr;
                e = strip(e);
                if (const auto* b = llvm::dyn_cast<BinaryOperator>(e); b && b->getOpcode() == BO_Assign) {
                    lhs = b->getLHS();
                    rhs = b->getRHS();
                } else if (const auto* o = llvm::dyn_cast<CXXOperatorCallExpr>(e);
                           o && o->getOperator() == OO_Equal && o->getNumArgs() == 2) {
                    lhs = o->getArg(0);
                    rhs = o->getArg(1);
                }
                if (lhs && rhs && mustRead(llvm::dyn_cast_or_null<CallExpr>(strip(rhs)))) {
                    target = llvm::dyn_cast<DeclRefExpr>(lhs->IgnoreParenImpCasts());
                    const auto* v = target ? llvm::dyn_cast<VarDecl>(target->getDecl()) : nullptr;
                    if (v && v->hasLocalStorage() && !v->getType()->isReferenceType())
                        stored = v;
                    else
                        target = nullptr;
                }
            }
            // What the statement reads (the stored-to name aside).
            llvm::SmallPtrSet<const VarDecl*, 8> read;
            collectReads(s, target, read);
            if (stored && target && unread.count(stored) && !read.count(stored) && m_suite.ofProduct(s->getBeginLoc())) {
                m_suite.error(s->getBeginLoc(), "the result stored in " + stored->getNameAsString()
                        + " is stored over before anything read it: act on each result");
                m_suite.note(unread.lookup(stored), "stored here");
            }
            for (const VarDecl* v : read)
                unread.erase(v);
            if (stored)
                unread[stored] = s->getBeginLoc();
        }
    }

private:
    static bool isCallOperator(const FunctionDecl* f)
    {
        return f->getOverloadedOperator() == OO_Call;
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

    static void collectReads(const Stmt* s, const DeclRefExpr* skip, llvm::SmallPtrSet<const VarDecl*, 8>& read)
    {
        if (!s)
            return;
        if (const auto* r = llvm::dyn_cast<DeclRefExpr>(s); r && r != skip)
            if (const auto* v = llvm::dyn_cast<VarDecl>(r->getDecl()))
                read.insert(v);
        if (const auto* l = llvm::dyn_cast<LambdaExpr>(s))
            for (const LambdaCapture& c : l->captures())
                if (c.capturesVariable())
                    if (const auto* v = llvm::dyn_cast<VarDecl>(c.getCapturedVar()))
                        read.insert(v);
        for (const Stmt* child : s->children())
            collectReads(child, skip, read);
    }

    const Suite& m_suite;
    ASTContext& m_ctx;
};

class Visitor : public RecursiveASTVisitor<Visitor> {
public:
    Visitor(const Suite& suite, ASTContext& ctx) : m_suite(suite), m_results(suite, ctx) {}

    bool shouldVisitLambdaBodies() const { return true; }

    bool VisitCompoundStmt(CompoundStmt* block)
    {
        for (const Stmt* s : block->body())
            statement(s);
        m_results.overwritten(block);
        return true;
    }
    bool VisitIfStmt(IfStmt* s)
    {
        statement(s->getThen());
        statement(s->getElse());
        return true;
    }
    bool VisitWhileStmt(WhileStmt* s)
    {
        statement(s->getBody());
        return true;
    }
    bool VisitDoStmt(DoStmt* s)
    {
        statement(s->getBody());
        return true;
    }
    bool VisitForStmt(ForStmt* s)
    {
        statement(s->getInit());
        statement(s->getBody());
        m_results.dropped(s->getInc());
        return true;
    }
    bool VisitCXXForRangeStmt(CXXForRangeStmt* s)
    {
        statement(s->getBody());
        return true;
    }
    bool VisitSwitchCase(SwitchCase* s)
    {
        statement(s->getSubStmt());
        return true;
    }
    bool VisitLabelStmt(LabelStmt* s)
    {
        statement(s->getSubStmt());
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

    // A function or function template a source keeps to itself.
    bool VisitFunctionDecl(FunctionDecl* f)
    {
        if (!f->doesThisDeclarationHaveABody() || f->isTemplateInstantiation() || llvm::isa<CXXMethodDecl>(f))
            return true;
        const DeclContext* dc = f->getDeclContext();
        while (dc && (dc->isInlineNamespace() || (llvm::isa<NamespaceDecl>(dc) && llvm::cast<NamespaceDecl>(dc)->isAnonymousNamespace())))
            dc = dc->getParent();
        if (!dc || !(dc->isFileContext()))
            return true;
        if (f->getFormalLinkage() != InternalLinkage && !f->isInAnonymousNamespace())
            return true;
        const std::string file = m_suite.fileOf(f->getLocation()).str();
        const llvm::StringRef ext = llvm::StringRef(file).rsplit('.').second;
        if (!m_suite.inSuite(file) || !(ext == "cpp" || ext == "cc" || ext == "cxx"))
            return true;
        std::string name = f->getQualifiedNameAsString();
        for (std::size_t at; (at = name.find("(anonymous namespace)::")) != std::string::npos;)
            name.erase(at, 23);
        const auto [it, added] = m_kept.try_emplace(name, Kept{file, f->getLocation()});
        if (!added && it->second.file != file) {
            m_suite.error(f->getLocation(), name + " is kept to itself by " + it->second.file + " and by " + file
                    + "; compiled in one batch the two meet: one place for one helper, else a name of its own");
            m_suite.note(it->second.at, "kept to itself here");
        }
        return true;
    }

private:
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

    void statement(const Stmt* s)
    {
        if (const auto* e = llvm::dyn_cast_or_null<Expr>(s))
            m_results.dropped(e);
    }

    struct Kept {
        std::string file;
        SourceLocation at;
    };
    const Suite& m_suite;
    Results m_results;
    llvm::StringMap<Kept> m_kept;
};

class Consumer : public ASTConsumer {
public:
    Consumer(CompilerInstance& ci, Folders folders) : m_suite(ci, std::move(folders))
    {
        ci.getPreprocessor().addPPCallbacks(std::make_unique<WarningsHeld>(m_suite, ci.getPreprocessor()));
    }

    void Initialize(ASTContext& ctx) override
    {
        m_visitor = std::make_unique<Visitor>(m_suite, ctx);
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
    }

    Suite m_suite;
    std::unique_ptr<Visitor> m_visitor;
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
