// Function calls: application functions registered for the run, engine
// functions that talk to the layout or remember values, built-ins, and the
// elements of arrays, which are written like calls. Also the engine
// variables, the arrays themselves and the census of the functions a
// script expects.
#include "report/language/Execution.h"

#include "report/language/Fonctions.h"

#include <cmath>

namespace zov::report {

namespace {

// Two keys exist for espacesuffisant, with and without the leading underscore; EvaluerAppel treats
// them alike. The other engine functions have one key each.
const TxCle CleEspaceSuffisant(QStringLiteral("espacesuffisant"));
const TxCle CleEspaceSuffisantSouligne(QStringLiteral("_espacesuffisant"));
const TxCle CleEspacePied(QStringLiteral("_espacepiedinsuffisant"));
const TxCle CleFinLignes(QStringLiteral("_finlignes"));
const TxCle CleChangement(QStringLiteral("changement"));

// EvaluerAppel dispatches on these keys one by one, so a key added there must be added here too.
// Without it, a statement made of that call alone is refused as an unknown function, and the
// census lists the name as missing.
bool EstCleMoteur(const TxCle& k)
{
    return k == CleEspaceSuffisant || k == CleEspaceSuffisantSouligne || k == CleEspacePied || k == CleFinLignes
        || k == CleChangement;
}

// No array larger than this: a declaration must not exhaust the memory.
constexpr qint64 ElementsMaximum = 1000000;

} // namespace

// Covers the names that need no registration. Unlike EstFonction, it needs no run in progress and
// knows nothing of registered functions or arrays.
bool EstFonctionConnue(const QString& nom) { return EstCleMoteur(CleDeNom(nom)) || EstFonctionIntegree(nom); }

// ---------------------------------------------------------------- arrays

TxTableau::TxTableau(int32_t basse, int32_t haute)
    : BorneBasse(basse), BorneHaute(haute), Valeurs(qsizetype(qint64(haute) - basse + 1))
{
}

PxTableau TxExecution::NouveauTableau(int32_t basse, int32_t haute, const QString& nom, int32_t ligne) const
{
    // Computed on 64 bits: 0..2147483647 counts 2147483648 elements, which an int32_t cannot hold.
    const qint64 n = qint64(haute) - basse + 1;
    // Tested before anything is allocated. 1..1000000 has exactly the maximum and passes;
    // 0..1000000 has one element more and is refused.
    if (n > ElementsMaximum)
        throw ExReport(QStringLiteral("le tableau %1 (%2..%3) aurait %4 éléments : %5 au plus")
                           .arg(Rogner(nom))
                           .arg(basse)
                           .arg(haute)
                           .arg(n)
                           .arg(ElementsMaximum),
                       ligne);
    return std::make_shared<TxTableau>(basse, haute);
}

// The arrays in force are searched first, so a local array hides a global one with the same key.
// The pointer does not own the array: code that evaluates anything before using it must hold the
// array or look it up again.
TxTableau* TxExecution::TrouverTableau(const TxCle& cle) const
{
    if (!FTableaux->isEmpty()) {
        const auto it = FTableaux->constFind(cle);
        if (it != FTableaux->cend())
            return it->get();
    }
    if (!FTableauxGlobaux.isEmpty()) {
        const auto it = FTableauxGlobaux.constFind(cle);
        if (it != FTableauxGlobaux.cend())
            return it->get();
    }
    return nullptr;
}

// Turns an index written in the script into a position in Valeurs. With bounds 1..5, index 3 gives
// position 2; with bounds -2..2, index 0 gives position 2.
int32_t TxExecution::IndiceTableau(const TxTableau& t, const QString& nom, const TxValeur& indice,
                                   int32_t ligne) const
{
    // An empty index leaves x at 0. It therefore reads element 0 of an array declared 0..5, and
    // fails the bounds test on one declared 1..5.
    double x = 0;
    if (!indice.EstVide() && !NombreDeValeur(indice, x))
        throw ExReport(QStringLiteral("indice \"%1\" du tableau %2 : ce n'est pas un nombre").arg(indice.EnTexte(), nom),
                       ligne);
    // The first test refuses 2.5 and also NaN, which differs from itself. Infinity equals its own
    // truncation, hence the second test.
    if (x != std::trunc(x) || !std::isfinite(x))
        throw ExReport(QStringLiteral("indice %1 du tableau %2 : ce n'est pas un entier").arg(NombreEnTexte(x), nom),
                       ligne);
    // The comparison is made on the double, before any conversion. An index such as 1e12 is
    // reported here instead of reaching the cast below, where a value outside int32_t has no
    // defined result.
    if (x < t.BorneBasse || x > t.BorneHaute)
        throw ExReport(QStringLiteral("indice %1 hors des bornes du tableau %2 (%3..%4)")
                           .arg(NombreEnTexte(x), nom)
                           .arg(t.BorneBasse)
                           .arg(t.BorneHaute),
                       ligne);
    return int32_t(x - t.BorneBasse);
}

void TxExecution::AffecterElement(const QString& nom, const TxCle& cle, const TxExpr* indice,
                                  const TxExpr* valeur, int32_t ligne)
{
    // The array is chosen before the index and the value are evaluated. The element written thus
    // belongs to the array in force when the statement began, even if a formula swaps the
    // dictionaries meanwhile.
    TxTableau* t = TrouverTableau(cle);
    if (!t)
        throw ExReport(QStringLiteral("%1 n'est pas un tableau déclaré (Var %1 : RefChamp(0..5))").arg(nom), ligne);
    // Held while the value is evaluated: a formula evaluated meanwhile swaps
    // the dictionaries, never the arrays they hold.
    const PxTableau garde = FTableaux->value(cle, FTableauxGlobaux.value(cle));
    // The index is evaluated and checked before the value, so a bad index raises its error without
    // running the functions called on the right-hand side.
    const int32_t position = IndiceTableau(*t, nom, Evaluer(indice), ligne);
    const TxValeur v = Evaluer(valeur);
    // Stored once the value is complete: in t(1) = t(1) + 1 the right-hand side still reads the
    // old element.
    t->Valeurs[position] = v;
    NoterBaseDeValeur(v);
}

// ---------------------------------------------------------------- registrations

void TxExecution::EnregistrerFonction(const QString& nom, TxFonctionExterne fonction)
{
    const TxCle k = CleDeNom(nom);
    // EvaluerAppel tries registered functions before the built-ins and most engine functions. A
    // registration under the same key would take their place, so it is refused here and just
    // below.
    if (EstCleMoteur(k))
        throw ExReport(QStringLiteral("La fonction %1 est celle du moteur, elle ne peut pas être enregistrée").arg(nom));
    if (EstFonctionIntegree(k.Texte()))
        throw ExReport(QStringLiteral("La fonction %1 est celle du langage, elle ne peut pas être enregistrée").arg(nom));
    // Registering the same key again replaces the earlier function.
    FFonctions.insert(k, std::move(fonction));
}

void TxExecution::DefinirVariableEdition(const QString& nom, const TxValeur& valeur)
{
    FEdition.insert(CleDeNom(nom), valeur);
}

// Looks for the exact key, then for the same name with its leading underscore removed or added: a
// call to _cumul finds a function registered as cumul, and the reverse. When both are registered,
// the exact spelling wins.
bool TxExecution::TrouverFonction(const TxCle& k, TxFonctionExterne& fonction) const
{
    if (FFonctions.isEmpty())
        return false;
    auto it = FFonctions.constFind(k);
    if (it == FFonctions.cend())
        it = k.Texte().startsWith(u'_') ? FFonctions.constFind(TxCle(k.Texte().mid(1)))
                                        : FFonctions.constFind(TxCle(u'_' + k.Texte()));
    if (it == FFonctions.cend())
        return false;
    // The caller receives a copy, so the call does not depend on the entry staying in place in
    // FFonctions.
    fonction = *it;
    return true;
}

// Tells whether a name can be called in the current run. Arrays count, since t(2) is parsed as a
// call; ExecuterExpression relies on this to refuse a lone unknown name.
bool TxExecution::EstFonction(const QString& nom, const TxCle& k) const
{
    TxFonctionExterne f;
    return EstCleMoteur(k) || TrouverFonction(k, f) || EstFonctionIntegree(nom) || TrouverTableau(k);
}

// ---------------------------------------------------------------- engine values

bool TxExecution::VariableMoteur(const TxCle& cle, TxValeur& valeur) const
{
    // The key is compared with lower-case literals. When none matches, the method returns false
    // and leaves valeur untouched.
    const QString& k = cle.Texte();
    if (k == QLatin1String("page")) {
        // Without a layout there is no current page, and the variable reads 0.
        valeur = TxValeur::DeNombre(FPage ? FPage->Page() : 0);
    } else if (k == QLatin1String("nbpages")) {
        // Later statements can still add pages, so the total is not known yet. The script gets a
        // text mark, not a number it could compute with.
        valeur = TxValeur::DeTexte(MarqueNbPages);
    } else if (k == QLatin1String("date edition")) {
        valeur = TxValeur::DeDate(FDateEdition.SansHeure());
    } else if (k == QLatin1String("heure edition")) {
        // Date and time both come from FDateEdition, so they stay the same however long the run
        // lasts. The parts are padded to two digits: 9 h 5 min 3 s gives 09:05:03.
        const QTime h = FDateEdition.Heure();
        valeur = TxValeur::DeTexte(QStringLiteral("%1:%2:%3")
                                       .arg(h.hour(), 2, 10, QLatin1Char('0'))
                                       .arg(h.minute(), 2, 10, QLatin1Char('0'))
                                       .arg(h.second(), 2, 10, QLatin1Char('0')));
    } else if (k == QLatin1String("nombre exemplaires") || k == QLatin1String("exemplaire courant")) {
        valeur = TxValeur::DeNombre(1);
    } else {
        return false;
    }
    return true;
}

// ---------------------------------------------------------------- calls

TxValeurs TxExecution::EvaluerArguments(const TxListeExpr& arguments)
{
    TxValeurs r;
    r.reserve(qsizetype(arguments.size()));
    // Arguments are evaluated from left to right, so calls with side effects run in the order they
    // are written.
    for (const auto& a : arguments)
        r.append(Evaluer(a.get()));
    return r;
}

// Resolves a name in a fixed order: array, Changement, registered function, remaining engine
// functions, built-in, and lastly a plain name. Moving a step changes which meaning wins when two
// share a name.
TxValeur TxExecution::EvaluerAppel(const TxExprAppel* appel)
{
    TxCle tampon;
    // The key may refer to tampon, which must therefore live as long as k.
    const TxCle& k = CleDe(appel->Cle, appel->Nom, tampon);
    const int32_t ligne = appel->Ligne();
    // An array in force hides any function with the same name. Its bare name is an error, since
    // there is no value for a whole array.
    if (const TxTableau* t = TrouverTableau(k)) {
        if (!appel->Parentheses || appel->Arguments.size() != 1)
            throw ExReport(QStringLiteral("le tableau %1 prend un seul indice : %1(i)").arg(appel->Nom), ligne);
        const TxValeur indice = Evaluer(appel->Arguments[0].get());
        // The index may run a formula that swaps the arrays in force: look again.
        t = TrouverTableau(k);
        // If the evaluation of the index left no array under this key, the element reads as empty
        // and no error is raised.
        if (!t)
            return TxValeur::Vide();
        return t->Valeurs[IndiceTableau(*t, appel->Nom, indice, ligne)];
    }
    // Handled before any argument is evaluated, because the value remembered belongs to the call
    // node and EvaluerChangement evaluates the argument itself.
    if (k == CleChangement)
        return EvaluerChangement(appel);
    TxFonctionExterne f;
    if (TrouverFonction(k, f))
        return f(EvaluerArguments(appel->Arguments));
    // The answer is reversed: true means that the block Pied does not fit. Without a layout
    // EspaceSuffisantPour answers true, so this gives false. Any arguments are left unevaluated.
    if (k == CleEspacePied)
        return TxValeur::DeBooleen(!EspaceSuffisantPour(QStringLiteral("Pied")));
    if (k == CleEspaceSuffisant || k == CleEspaceSuffisantSouligne) {
        if (appel->Arguments.size() != 1)
            throw ExReport(QStringLiteral("%1 attend un argument : les blocs, séparés par des virgules").arg(appel->Nom),
                           ligne);
        return TxValeur::DeBooleen(EspaceSuffisantPour(Evaluer(appel->Arguments[0].get()).EnTexte()));
    }
    // Called for its effect on the layout; the result is empty, with or without a layout.
    if (k == CleFinLignes) {
        if (FPage)
            FPage->FermerPaires();
        return TxValeur::Vide();
    }
    if (EstFonctionIntegree(k.Texte()))
        return AppelerFonctionIntegree(appel->Nom, EvaluerArguments(appel->Arguments), ligne);
    // An unknown name written with parentheses or a leading underscore gives an empty value inside
    // an expression. The unknown function error is raised by ExecuterExpression, for a call that
    // stands alone as a statement.
    if (appel->Parentheses || k.Texte().startsWith(u'_'))
        return TxValeur::Vide();
    return ValeurNom(appel->Nom, k);
}

TxValeur TxExecution::EvaluerChangement(const TxExprAppel* appel)
{
    if (appel->Arguments.size() != 1)
        throw ExReport(QStringLiteral("Changement attend un argument"), appel->Ligne());
    // Evaluated before FChangements is searched: the argument may contain another Changement,
    // whose insertion could invalidate an iterator taken earlier.
    const TxValeur v = Evaluer(appel->Arguments[0].get());
    // The memory is keyed by the node's address, so two calls written in the script remember
    // separately even with the same argument. Successive values A, A, B answer true, false, true.
    const auto it = FChangements.find(appel);
    if (it == FChangements.end()) {
        FChangements.insert(appel, v);
        return TxValeur::DeBooleen(true);
    }
    if (ValeursEgales(*it, v))
        return TxValeur::DeBooleen(false);
    *it = v;
    return TxValeur::DeBooleen(true);
}

bool TxExecution::EspaceSuffisantPour(const QString& blocs)
{
    // Without a layout nothing can run out of room, so the answer is yes.
    if (!FPage)
        return true;
    QStringList noms;
    for (const QString& b : blocs.split(u',', Qt::SkipEmptyParts)) {
        const QString n = Rogner(b);
        // Splitting drops the gap in "A,,B" but keeps a part made of blanks, hence this second
        // test after Rogner.
        if (!n.isEmpty())
            noms << n;
    }
    // The layout measures the blocks with their texts; counting them in the
    // statistics is the print's business, not the test's.
    return FPage->EspaceSuffisant(noms, FEvaluateurEssai);
}

// ---------------------------------------------------------------- census

TxReleveAppels::TxReleveAppels(const TxScript& script)
{
    // Elements of declared arrays look like calls in the tree; excluded here, they are not
    // reported as functions the script expects.
    for (const TxTableauDeclare& t : script.Tableaux)
        FExclus.insert(CleDeNom(t.Nom));
}

// Records a name once, at its first appearance. Names are compared by key, so spellings that share
// a key count as one, and the first spelling met is the one listed.
void TxReleveAppels::Noter(const QString& nom)
{
    if (EstFonctionConnue(nom))
        return;
    const TxCle k = CleDeNom(nom);
    if (FExclus.contains(k) || FVus.contains(k))
        return;
    FVus.insert(k);
    FNoms << Rogner(nom);
}

void TxReleveAppels::Expression(const TxExpr* e)
{
    // Optional parts of a node may be absent, and the callers pass them on without testing.
    if (!e)
        return;
    switch (e->Sorte()) {
    case snAppel: {
        const auto* a = static_cast<const TxExprAppel*>(e);
        // The call is noted before its arguments, so f(g(1)) lists f and then g.
        Noter(a->Nom);
        for (const auto& x : a->Arguments)
            Expression(x.get());
        break;
    }
    case snChamp:
        Expression(static_cast<const TxExprChamp*>(e)->ChampCalcule.get());
        break;
    case snUnaire:
        Expression(static_cast<const TxExprUnaire*>(e)->Operande.get());
        break;
    case snBinaire: {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        Expression(b->Gauche.get());
        Expression(b->Droite.get());
        break;
    }
    case snSi: {
        const auto* si = static_cast<const TxExprSi*>(e);
        Expression(si->Condition.get());
        Expression(si->SiVrai.get());
        Expression(si->SiFaux.get());
        break;
    }
    // An expression kind that holds operands needs its own case, otherwise the calls inside it go
    // missing from the census without any error.
    default:
        break;
    }
}

// Walks the script without running it: both branches of a condition and the bodies of loops that
// might run zero times are included. As above, a statement kind that is not listed is passed over
// silently.
void TxReleveAppels::Instructions(const TxListeInstr& liste)
{
    for (const auto& p : liste) {
        const TxInstr* i = p.get();
        switch (i->Sorte()) {
        case snAffectationIndicee:
            Expression(static_cast<const TxInstrAffectationIndicee*>(i)->Indice.get());
            Expression(static_cast<const TxInstrAffectation*>(i)->Valeur.get());
            break;
        case snAffectation:
            Expression(static_cast<const TxInstrAffectation*>(i)->Valeur.get());
            break;
        case snExpression:
        case snAffiche:
            Expression(static_cast<const TxInstrExpression*>(i)->Expr.get());
            break;
        case snListe: {
            const auto* l = static_cast<const TxInstrListe*>(i);
            Expression(l->Source.get());
            for (const auto& v : l->Valeurs)
                Expression(v.get());
            Expression(l->Base.get());
            break;
        }
        case snFiltre: {
            const auto* f = static_cast<const TxInstrFiltre*>(i);
            Expression(f->Condition.get());
            for (const auto& v : f->Valeurs)
                Expression(v.get());
            break;
        }
        case snPourIndice: {
            const auto* p = static_cast<const TxInstrPourIndice*>(i);
            Expression(p->Debut.get());
            Expression(p->Fin.get());
            Instructions(p->Corps);
            break;
        }
        case snInstrSi: {
            const auto* si = static_cast<const TxInstrSi*>(i);
            Expression(si->Condition.get());
            Instructions(si->Alors);
            Instructions(si->Sinon);
            break;
        }
        case snPourChaque:
            Instructions(static_cast<const TxInstrPourChaque*>(i)->Corps);
            break;
        case snFaire:
            Instructions(static_cast<const TxInstrFaire*>(i)->Corps);
            break;
        case snLecture:
            for (const auto& c : static_cast<const TxInstrLecture*>(i)->Cles)
                Expression(c.get());
            break;
        case snSelon: {
            const auto* s = static_cast<const TxInstrSelon*>(i);
            Expression(s->Sujet.get());
            for (const auto& c : s->Cas) {
                for (const auto& v : c->Valeurs)
                    Expression(v.get());
                Instructions(c->Corps);
            }
            Instructions(s->Sinon);
            break;
        }
        case snModifBloc: {
            const auto* m = static_cast<const TxInstrModifBloc*>(i);
            Expression(m->Bloc.get());
            Expression(m->Attributs.get());
            break;
        }
        case snSelectImprimante:
            Expression(static_cast<const TxInstrSelectImprimante*>(i)->Nom.get());
            break;
        case snVoir:
            Expression(static_cast<const TxInstrVoir*>(i)->Expr.get());
            break;
        case snExecute: {
            const auto* x = static_cast<const TxInstrExecute*>(i);
            Expression(x->Requete.get());
            Expression(x->Base.get());
            break;
        }
        default:
            break;
        }
    }
}

// Lists the functions that the application would have to register, in order of first appearance. A
// null script gives an empty list.
QStringList ReleverAppels(const TxScript* script)
{
    if (!script)
        return {};
    TxReleveAppels releve(*script);
    releve.Instructions(script->Instructions);
    return releve.Noms();
}

} // namespace zov::report
