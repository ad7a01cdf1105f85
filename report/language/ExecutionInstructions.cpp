// The run: its reset, the walk over the statements, every statement kind, and
// how a run ends (its last statement, Arrêter, a stop, the page limit, an
// error).
#include "report/language/Execution.h"

#include "core/Format.h"

namespace zov::report {

namespace {

// Serves the error message for a statement that ExecuterInstruction does not handle; a kind
// without its own line here is shown as TxExpr.
const char* NomInstruction(TxSorteNoeud s)
{
    switch (s) {
    case snAffectation: return "TxInstrAffectation";
    case snAffectationIndicee: return "TxInstrAffectationIndicee";
    case snExpression: return "TxInstrExpression";
    case snAffiche: return "TxInstrAffiche";
    case snGlobal: return "TxInstrGlobal";
    case snDeclaration: return "TxInstrDeclaration";
    case snPageDef: return "TxInstrPageDef";
    case snDirective: return "TxInstrDirective";
    case snForm: return "TxInstrForm";
    case snListe: return "TxInstrListe";
    case snFiltre: return "TxInstrFiltre";
    case snInstrSi: return "TxInstrSi";
    case snPourChaque: return "TxInstrPourChaque";
    case snPourIndice: return "TxInstrPourIndice";
    case snFaire: return "TxInstrFaire";
    case snArreter: return "TxInstrArreter";
    case snImprimer: return "TxInstrImprimer";
    case snLecture: return "TxInstrLecture";
    case snEjectePage: return "TxInstrEjectePage";
    case snSelon: return "TxInstrSelon";
    case snModifBloc: return "TxInstrModifBloc";
    case snSelectImprimante: return "TxInstrSelectImprimante";
    case snVoir: return "TxInstrVoir";
    case snExecute: return "TxInstrExecute";
    default: return "TxExpr";
    }
}

// Supplies the names shown in the warning about a missing end block.
QStringList NomsDesBlocs(const QVector<TxBlocDemande>& blocs)
{
    QStringList r;
    for (const TxBlocDemande& b : blocs)
        r << b.Nom;
    return r;
}

} // namespace

// ---------------------------------------------------------------- the run

void TxExecution::Executer()
{
    if (!FModele || !FModele->ScriptAnalyse)
        throw ExReport(QStringLiteral("Le modèle n'a pas de script analysé"));
    const TxScript& script = *FModele->ScriptAnalyse;

    // Put back first, because a formula points FVariables at another dictionary. FTableaux is
    // restored below for the same reason.
    FVariables = &FVariablesScript;
    FVariablesScript.clear();
    FListes.clear();
    FOrdreListes.clear();
    FTablesRequete.clear();
    FOrigines.clear();
    FBasesAlias.clear();
    FBasesListes.clear();
    FVidesParErreur = 0;
    FCauseVide.clear();
    FVidesLocaux.clear();
    FVidesGlobaux.clear();
    FChampsDecrits.clear();
    FParcours.clear();
    FLignesParcours.clear();
    // Forgets the values remembered by Changement, so the first evaluation of each call in a new
    // run answers true again.
    FChangements.clear();
    FStatistiques.clear();
    // Warnings given once per run may then appear again in the next one.
    FNomsAvertis.clear();
    FArret = FTronque = FArretVoulu = FDansFormule = false;
    FDansCondition = FLigneCourante = FLigneInstruction = FEssaisEspace = FZonesImbriquees = 0;
    FFormuleCourante.clear();
    FDernierResultat = TxValeur::Vide();
    FTableaux = &FTableauxScript;
    FTableauxScript.clear();
    FTableauxGlobaux.clear();
    // Makes BlocExiste read the blocks of the model again, since they may differ from those of the
    // previous run.
    FClesBlocsLues = false;

    // The parser's keys, so that the script's names find them by address.
    const auto cle = [](const QList<TxCle>& cles, qsizetype i, const QString& nom) {
        // The list of keys may be shorter than the list of names; a name without a key gets one
        // computed here.
        return i < cles.size() ? cles[i] : CleDeNom(nom);
    };
    for (const TxTableauDeclare& t : script.Tableaux) {
        const TxCle k = t.Cle.EstNulle() ? CleDeNom(t.Nom) : t.Cle;
        // Global arrays exist from the start, whereas the others are created when their
        // declaration runs. If a name is declared twice, the first bounds are kept.
        if (t.EstGlobal && !FTableauxGlobaux.contains(k))
            FTableauxGlobaux.insert(k, NouveauTableau(t.BorneBasse, t.BorneHaute, t.Nom, t.Ligne));
    }
    FGlobales.clear();
    for (qsizetype i = 0; i < script.Globales.size(); ++i) {
        const TxCle k = cle(script.ClesGlobales, i, script.Globales[i]);
        // A name already taken by a global array does not become a global variable as well, which
        // is why the arrays are created first.
        if (!FGlobales.contains(k) && !FTableauxGlobaux.contains(k))
            FGlobales.insert(k, TxValeur::Vide());
    }
    for (qsizetype i = 0; i < script.Demandes.size(); ++i) {
        const TxCle k = cle(script.ClesDemandes, i, script.Demandes[i]);
        // Requested variables are globals too; one that is already declared global is not inserted
        // a second time.
        if (!FGlobales.contains(k))
            FGlobales.insert(k, TxValeur::Vide());
    }

    PreparerJournal();
    // The destructor also runs when an error leaves this method, so ReleveGlobales is cleared
    // however the run ends.
    struct TxRetrait {
        TxExecution& X;
        ~TxRetrait()
        {
            if (X.FJournalDoc)
                X.FJournalDoc->ReleveGlobales = nullptr;
        }
    } retrait{*this};

    for (const QString& a : script.Avertissements)
        Avertir(a);

    // EArretEdition serves to leave any depth of nested blocks and loops at once. An ExReport is
    // not caught here: it goes to the caller, and the layout is then not finished.
    try {
        ExecuterBloc(script.Instructions);
    } catch (const EArretEdition&) {
        // a stop: the run ends here, without error
    }
    // An Arrêter outside any loop ends the script with the flag still raised.
    FArret = false;

    if (!FPage)
        return;
    // What Terminer adds belongs to no statement, so the line numbers go back to 0 instead of
    // naming the last statement run.
    if (FJournalDoc)
        FJournalDoc->LigneCourante = 0;
    FLigneInstruction = 0;
    // Finishing the layout can itself be stopped; the pages made so far then go through the same
    // trimming below.
    try {
        FPage->Terminer();
    } catch (const EArretEdition&) {
    }
    TxDocumentRendu* d = FPage->Document();
    if (FTronque && d) {
        // The limit is tested between statements, so one statement can overshoot it by several
        // pages. With a limit of 10 and 13 pages laid out, the last three are removed, and the
        // journal is cut to match.
        while (d->NbPages() > FLimitePages)
            d->Pages.pop_back();
        d->Tronque = true;
        d->Journal().RetirerPagesAuDela(FLimitePages);
        // The message counts the pages before this run as well: with FPagesAvant at 5 and a limit
        // of 10, it announces 15 pages.
        Journaliser(QStringLiteral("Mise en page arrêtée après %1 : limite de pages atteinte")
                        .arg(Denombrer(FPagesAvant + FLimitePages, QStringLiteral("%d page"), QStringLiteral("%d pages"))),
                    ceJournal);
    }
}

// Besides answering, it raises FTronque, on which Executer relies to trim the document. A limit of
// zero or less means no limit, and nothing is tested inside a formula.
bool TxExecution::LimiteDepassee()
{
    if (FLimitePages <= 0 || FDansFormule || !FPage)
        return false;
    const TxDocumentRendu* d = FPage->Document();
    // Reaching the limit exactly is allowed: with a limit of 10, the run stops once an eleventh
    // page exists.
    if (!d || d->NbPages() <= FLimitePages)
        return false;
    FTronque = true;
    return true;
}

// Runs statements in order and has two ways of stopping early. Arrêter raises FArret, which makes
// each enclosing block return until a loop lowers it; an exception ends the whole run.
void TxExecution::ExecuterBloc(const TxListeInstr& instructions)
{
    for (const auto& i : instructions) {
        VerifierArretDemande();
        ExecuterInstruction(i.get());
        // The flag is left raised on purpose: the caller needs it to skip the rest of its own
        // statements.
        if (FArret)
            return;
        if (LimiteDepassee())
            throw EArretEdition(QStringLiteral("limite de pages"));
    }
}

void TxExecution::ExecuterInstruction(const TxInstr* instruction)
{
    const int32_t ligne = instruction->Ligne();
    // Statements inside a formula do not change the current line, so messages keep pointing at the
    // script statement that led to the formula.
    if (!FDansFormule) {
        FLigneInstruction = ligne;
        if (FJournalDoc)
            FJournalDoc->LigneCourante = ligne;
    }
    // Tells whether FDernierResultat survives this statement. It stays false for the kinds that
    // give no value, and the result is then cleared at the end.
    bool garde = false;
    switch (instruction->Sorte()) {
    case snAffectationIndicee: {
        const auto* a = static_cast<const TxInstrAffectationIndicee*>(instruction);
        TxCle tampon;
        AffecterElement(a->Cible->Nom, CleDe(a->Cible->Cle, a->Cible->Nom, tampon), a->Indice.get(),
                        a->Valeur.get(), ligne);
        break;
    }
    case snAffectation: {
        const auto* a = static_cast<const TxInstrAffectation*>(instruction);
        TxCle tampon;
        const TxCle& k = CleDe(a->Cible->Cle, a->Cible->Nom, tampon);
        // A whole array cannot be assigned. The test comes before the evaluation, so the
        // right-hand side does not run when the statement is refused.
        if (TrouverTableau(k))
            throw ExReport(QStringLiteral("%1 est un tableau : il s'affecte par élément, %1(i) = valeur").arg(a->Cible->Nom),
                           ligne);
        QString cause;
        // Besides the value, this reports in cause why an error made it empty. Without a cause,
        // the assignment is an ordinary one.
        const TxValeur v = EvaluerAvecCauseVide(a->Valeur.get(), cause);
        if (cause.isEmpty()) {
            AffecterNom(k, v);
            break;
        }
        // A running total that read its own mark keeps it as it is.
        const bool memeMarque = !FDansFormule && v.Sorte != svListe && MemeMarque(k, cause);
        AffecterNom(k, v, !memeMarque);
        if (!memeMarque)
            MarquerVideParErreur(a->Cible->Nom, k, ligne, cause);
        break;
    }
    case snExpression:
    case snAffiche:
        ExecuterExpression(static_cast<const TxInstrExpression*>(instruction));
        garde = true;
        break;
    case snDeclaration:
        ExecuterDeclaration(static_cast<const TxInstrDeclaration*>(instruction));
        break;
    case snGlobal: {
        const auto* g = static_cast<const TxInstrGlobal*>(instruction);
        for (qsizetype n = 0; n < g->Noms.size(); ++n) {
            const TxCle k = n < g->Cles.size() ? g->Cles[n] : CleDeNom(g->Noms[n]);
            // Running the statement again, in a loop for instance, must not empty a global that
            // already has a value.
            if (!FGlobales.contains(k))
                FGlobales.insert(k, TxValeur::Vide());
        }
        break;
    }
    case snPageDef:
        if (FPage) {
            const auto* p = static_cast<const TxInstrPageDef*>(instruction);
            FPage->PageDefs(p->Hauts, p->Bas);
        }
        break;
    case snListe:
        ExecuterListe(static_cast<const TxInstrListe*>(instruction));
        break;
    case snFiltre:
        ExecuterFiltre(static_cast<const TxInstrFiltre*>(instruction));
        break;
    case snInstrSi: {
        const auto* si = static_cast<const TxInstrSi*>(instruction);
        // Cleared before the branch runs, so an If whose chosen branch is empty does not pass on
        // the result of an earlier statement.
        FDernierResultat = TxValeur::Vide();
        if (EvaluerCondition(si->Condition.get()))
            ExecuterBloc(si->Alors);
        else
            ExecuterBloc(si->Sinon);
        // An If whose Alors branch is a single statement on the same line acts as an expression
        // and keeps its result, whichever branch ran. Written over several lines, it gives no
        // value.
        garde = si->Alors.size() == 1 && si->Alors[0]->Ligne() == ligne;
        break;
    }
    case snSelon:
        ExecuterSelon(static_cast<const TxInstrSelon*>(instruction));
        break;
    case snPourIndice:
        ExecuterPourIndice(static_cast<const TxInstrPourIndice*>(instruction));
        break;
    case snPourChaque:
        ExecuterPourChaque(static_cast<const TxInstrPourChaque*>(instruction));
        break;
    case snFaire:
        ExecuterFaire(static_cast<const TxInstrFaire*>(instruction));
        break;
    case snArreter:
        // Raises the flag and nothing more. The innermost loop lowers it after leaving; outside
        // any loop, the whole script ends.
        FArret = true;
        break;
    case snImprimer:
        ExecuterImprimer(static_cast<const TxInstrImprimer*>(instruction));
        break;
    case snLecture:
        ExecuterLecture(static_cast<const TxInstrLecture*>(instruction));
        break;
    case snEjectePage:
        if (FPage)
            FPage->EjectePage();
        break;
    case snModifBloc:
        // Without a layout neither argument is evaluated, so functions called in them do not run.
        if (FPage) {
            const auto* m = static_cast<const TxInstrModifBloc*>(instruction);
            const QString bloc = Evaluer(m->Bloc.get()).EnTexte();
            const QString attributs = Evaluer(m->Attributs.get()).EnTexte();
            FPage->ModifBloc(bloc, attributs);
        }
        break;
    case snSelectImprimante:
        // The printer name is still evaluated for the message, so an error in that expression
        // stops the run as it would elsewhere.
        Journaliser(QStringLiteral("SelectImprimante ignoré : ")
                        + Evaluer(static_cast<const TxInstrSelectImprimante*>(instruction)->Nom.get()).EnTexte(),
                    ceJournal);
        break;
    case snVoir:
        ExecuterVoir(static_cast<const TxInstrVoir*>(instruction));
        break;
    case snExecute:
        ExecuterExecute(static_cast<const TxInstrExecute*>(instruction));
        break;
    case snForm:
        ExecuterForm(static_cast<const TxInstrForm*>(instruction));
        break;
    case snDirective:
        break;
    default:
        throw ExReport(QStringLiteral("Instruction non prise en charge : ")
                           + QLatin1String(NomInstruction(instruction->Sorte())),
                       ligne);
    }
    // The list is tested besides the kind, so that a value of empty kind which still holds a list
    // is dropped as well.
    if (!garde && (FDernierResultat.Sorte != svVide || FDernierResultat.Liste))
        FDernierResultat = TxValeur::Vide();
}

// ---------------------------------------------------------------- expressions as statements

bool TxExecution::EstAffectationElement(const TxExpr* e) const
{
    // A statement such as t(2) = 5 can reach this point as a comparison whose left side is a call
    // with one argument. It counts as an assignment if t is an array in force at that moment;
    // otherwise it remains a comparison.
    if (!e || e->Sorte() != snBinaire)
        return false;
    const auto* b = static_cast<const TxExprBinaire*>(e);
    if (b->Operateur != opEgal || !b->Gauche || b->Gauche->Sorte() != snAppel)
        return false;
    const auto* a = static_cast<const TxExprAppel*>(b->Gauche.get());
    if (!a->Parentheses || a->Arguments.size() != 1)
        return false;
    TxCle tampon;
    return TrouverTableau(CleDe(a->Cle, a->Nom, tampon)) != nullptr;
}

bool TxExecution::ContientAffectationElement(const TxExprSi* si) const
{
    // Searches both branches, going down through nested conditionals. One element assignment
    // anywhere is enough, whichever branch ends up being chosen.
    for (const TxExpr* branche : {si->SiVrai.get(), si->SiFaux.get()}) {
        if (branche && branche->Sorte() == snSi) {
            if (ContientAffectationElement(static_cast<const TxExprSi*>(branche)))
                return true;
        } else if (EstAffectationElement(branche)) {
            return true;
        }
    }
    return false;
}

void TxExecution::ExecuterExpression(const TxInstrExpression* instruction)
{
    const TxExpr* e = instruction->Expr.get();
    bool passe = false;
    // Goes down to the chosen branch by hand, since Evaluer would compare t(1) with the value
    // instead of storing it. Conditions are evaluated once each, and the branches not taken are
    // left alone.
    while (e && e->Sorte() == snSi && ContientAffectationElement(static_cast<const TxExprSi*>(e))) {
        const auto* si = static_cast<const TxExprSi*>(e);
        e = EvaluerCondition(si->Condition.get()) ? si->SiVrai.get() : si->SiFaux.get();
        passe = true;
    }
    // The branch chosen may be absent, as in a condition without an else part; the statement then
    // gives an empty value.
    if (!e) {
        FDernierResultat = TxValeur::Vide();
        return;
    }
    if (EstAffectationElement(e)) {
        const auto* b = static_cast<const TxExprBinaire*>(e);
        const auto* a = static_cast<const TxExprAppel*>(b->Gauche.get());
        TxCle tampon;
        AffecterElement(a->Nom, CleDe(a->Cle, a->Nom, tampon), a->Arguments[0].get(), b->Droite.get(),
                        instruction->Ligne());
        FDernierResultat = TxValeur::Vide();
        return;
    }
    // A lone call to an unknown name is an error, probably a typing slip that would otherwise go
    // unnoticed as an empty value. A call reached through the conditional above is not checked and
    // follows the rule for calls inside expressions.
    if (e->Sorte() == snAppel && !passe) {
        const auto* a = static_cast<const TxExprAppel*>(e);
        TxCle tampon;
        if (!EstFonction(a->Nom, CleDe(a->Cle, a->Nom, tampon)))
            throw ExReport(QStringLiteral("fonction inconnue : %1").arg(a->Nom), instruction->Ligne());
    }
    FDernierResultat = Evaluer(e);
}

// ---------------------------------------------------------------- declarations

void TxExecution::ExecuterDeclaration(const TxInstrDeclaration* d)
{
    for (qsizetype n = 0; n < d->Noms.size(); ++n) {
        const TxCle k = n < d->Cles.size() ? d->Cles[n] : CleDeNom(d->Noms[n]);
        if (d->EstTableau) {
            // Local arrays go to the dictionary in force, so one declared inside a formula does
            // not join those of the script.
            TxTableaux& tableaux = d->EstGlobal ? FTableauxGlobaux : *FTableaux;
            // A declaration met again, in a loop for instance, keeps the array and its elements.
            // Its new bounds are ignored.
            if (!tableaux.contains(k))
                tableaux.insert(k, NouveauTableau(d->BorneBasse, d->BorneHaute, d->Noms[n], d->Ligne()));
        } else if (d->EstGlobal) {
            if (!FGlobales.contains(k))
                FGlobales.insert(k, TxValeur::Vide());
        } else if (!FVariables->contains(k) && !FListes.contains(k) && !FGlobales.contains(k)) {
            // Reached when the name is not yet a variable, a list or a global, so declaring a name
            // again never resets its value.
            FVariables->insert(k, TxValeur::Vide());
        }
    }
}

// ---------------------------------------------------------------- control structures

void TxExecution::ExecuterSelon(const TxInstrSelon* selon)
{
    // The subject is evaluated once, before any case value.
    const TxValeur sujet = Evaluer(selon->Sujet.get());
    for (const auto& cas : selon->Cas) {
        for (const auto& v : cas->Valeurs) {
            TxValeur tampon;
            // Values are tried in the order written, and those after the first match are not
            // evaluated. One body runs at most, without falling through to the next case.
            if (ValeursEgales(Operande(v.get(), tampon), sujet)) {
                ExecuterBloc(cas->Corps);
                return;
            }
        }
    }
    // FArret is not lowered in this method: an Arrêter inside a case leaves the loop around the
    // Selon.
    ExecuterBloc(selon->Sinon);
}

// Evaluates one bound of the loop. An empty value counts as 0, so a loop from an empty value to 3
// starts at 0; a text that is not a number is an error.
double TxExecution::Borne(const TxInstrPourIndice* pour, const TxExpr* e, const QString& laquelle)
{
    const TxValeur v = Evaluer(e);
    double x = 0;
    if (!v.EstVide() && !NombreDeValeur(v, x))
        throw ExReport(QStringLiteral("Pour Chaque %1 Entre : la borne %2 \"%3\" n'est pas un nombre")
                           .arg(pour->Variable, laquelle, v.EnTexte()),
                       pour->Ligne());
    return x;
}

void TxExecution::ExecuterPourIndice(const TxInstrPourIndice* pour)
{
    TxCle tampon;
    const TxCle& k = CleDe(pour->CleVariable, pour->Variable, tampon);
    // The variable gets its start value before the end bound is evaluated, so the end expression
    // may use it. The end is then fixed for the whole loop.
    AffecterNom(k, TxValeur::DeNombre(Borne(pour, pour->Debut.get(), QStringLiteral("de début"))));
    const double fin = Borne(pour, pour->Fin.get(), QStringLiteral("de fin"));
    for (;;) {
        VerifierArretDemande();
        // The variable is read again on each turn, so the body may change it to skip or repeat
        // turns. From 1 to 3 the body runs for 1, 2 and 3, and the variable ends at 4; from 5 to 3
        // it does not run and the variable stays at 5. The negated test also ends the loop on NaN.
        if (!(ValeurNom(pour->Variable, k).EnNombre() <= fin))
            break;
        ExecuterBloc(pour->Corps);
        if (FArret)
            break;
        // Not reached after an Arrêter, so the variable keeps the value of the turn that was
        // interrupted.
        AffecterNom(k, TxValeur::DeNombre(ValeurNom(pour->Variable, k).EnNombre() + 1));
    }
    // Lowered here so that Arrêter leaves this loop alone and the statements after it go on.
    FArret = false;
}

void TxExecution::ExecuterPourChaque(const TxInstrPourChaque* pour)
{
    TxCle tampon;
    const PxListe l = ListeOuverte(pour->Liste, CleDe(pour->Cle, pour->Liste, tampon), pour->Ligne());
    // The loop starts at the first record, wherever an earlier read had left the list.
    l->Premier();
    // The lists being walked form a stack, innermost last, with their lines in a parallel stack.
    // The two must grow and shrink together.
    FParcours.append(l);
    FLignesParcours.append(pour->Ligne());
    // Unstacks in a destructor, because the body can also be left by an exception: an error, a
    // stop or the page limit.
    struct TxDepile {
        TxExecution& X;
        ~TxDepile()
        {
            X.FParcours.removeLast();
            X.FLignesParcours.removeLast();
        }
    } depile{*this};
    while (!l->Fin()) {
        VerifierArretDemande();
        ExecuterBloc(pour->Corps);
        if (FArret)
            break;
        // Skipped after an Arrêter, so the list stays on the record where the loop was left.
        l->Suivant();
    }
    FArret = false;
}

void TxExecution::ExecuterFaire(const TxInstrFaire* faire)
{
    // There is no condition to test: the body runs at least once, and Arrêter or an exception is
    // the way out. The check on each turn lets a requested stop through even when the body is
    // empty.
    do {
        VerifierArretDemande();
        ExecuterBloc(faire->Corps);
    } while (!FArret);
    FArret = false;
}

// ---------------------------------------------------------------- printing

bool TxExecution::BlocExiste(const QString& nom)
{
    // The names are read from the model on first use and kept until the next run, so a block added
    // in between is not seen. FModele must not be null: the callers test it first.
    if (!FClesBlocsLues) {
        FClesBlocs.clear();
        for (const auto& b : FModele->Blocs)
            FClesBlocs.insert(TxCle(SansAccents(b->Nom)));
        FClesBlocsLues = true;
    }
    // Accents are removed on both sides, so a block is found even if the script and the model
    // differ in their accents.
    return FClesBlocs.contains(TxCle(SansAccents(nom)));
}

void TxExecution::ExecuterImprimer(const TxInstrImprimer* imprimer)
{
    const int32_t ligne = imprimer->Ligne();
    if (!FPage)
        throw ExReport(QStringLiteral("Imprimer : aucune mise en page"), ligne);
    // All the blocks to print are checked before the first one is sent, so an unknown name does
    // not leave a half-printed group.
    if (FModele) {
        for (const QVector<TxBlocDemande>* blocs : {&imprimer->Blocs, &imprimer->Debuts})
            for (const TxBlocDemande& b : *blocs)
                if (!BlocExiste(b.Nom))
                    throw ExReport(QStringLiteral("bloc inconnu : %1").arg(b.Nom), ligne);
    }
    QStringList fins;
    for (const QString& f : imprimer->Fins) {
        // An unknown end block is not an error: it is left out and its start blocks are still
        // printed. Without a model nothing can be checked, and the name is kept.
        if (!FModele || BlocExiste(f)) {
            fins << f;
            continue;
        }
        // The key joins the line and the block name, as in fin:12:total. A loop then warns once,
        // while the same missing block on another line gets its own warning.
        const TxCle cle(QStringLiteral("fin:%1:%2").arg(ligne).arg(CleNom(f)));
        if (!FNomsAvertis.contains(cle)) {
            FNomsAvertis.insert(cle);
            Avertir(QStringLiteral("ligne %1 : le bloc de fin %2 n'existe pas, %3 imprimé seul")
                        .arg(ligne)
                        .arg(f, NomsDesBlocs(imprimer->Debuts).join(QStringLiteral(", "))));
        }
    }
    if (imprimer->EstPaire) {
        const auto& debuts = imprimer->Debuts;
        // When no end block remains, the pair is printed like an ordinary Imprimer. A single block
        // goes directly unless it carries a Reserve, which has to reach the layout through the
        // group call.
        if (fins.isEmpty()) {
            if (debuts.size() == 1 && !debuts[0].Reserve)
                FPage->Imprimer(debuts[0].Nom, FEvaluateur);
            else if (!debuts.isEmpty())
                FPage->ImprimerGroupe(debuts, FEvaluateur);
        } else {
            // Start and end blocks get separate evaluators, since the ends are given
            // EvaluateurDeFin instead of the one used for the starts.
            FPage->ImprimerPaires(debuts, fins, FEvaluateur, EvaluateurDeFin(), false);
        }
        return;
    }
    const auto& blocs = imprimer->Blocs;
    if (blocs.isEmpty())
        throw ExReport(QStringLiteral("Imprimer sans bloc"), ligne);
    if (blocs.size() == 1 && !blocs[0].Reserve)
        FPage->Imprimer(blocs[0].Nom, FEvaluateur);
    else
        FPage->ImprimerGroupe(blocs, FEvaluateur);
}

// ---------------------------------------------------------------- reads, Voir, Form

void TxExecution::ExecuterLecture(const TxInstrLecture* lecture)
{
    TxCle tampon;
    const PxListe l = ListeOuverte(lecture->Liste, CleDe(lecture->Cle, lecture->Liste, tampon), lecture->Ligne());
    // Keys are evaluated for the two searching reads and not for the four plain moves.
    switch (lecture->Sorte) {
    case leLit:
        l->Lit(EvaluerArguments(lecture->Cles));
        break;
    case leSupEgal:
        l->LitSupEgal(EvaluerArguments(lecture->Cles));
        break;
    case lePremier:
        l->Premier();
        break;
    case leDernier:
        l->Dernier();
        break;
    case leSuivant:
        l->Suivant();
        break;
    case lePrecedent:
        l->Precedent();
        break;
    }
}

void TxExecution::ExecuterVoir(const TxInstrVoir* voir)
{
    const QString texte = Evaluer(voir->Expr.get()).EnTexte();
    // Recorded before the user is asked, so the text stays in the journal even if the answer stops
    // the run.
    AjouterEvenement(ceVoir, texte, -1);
    if (FRappelVoir) {
        if (!FRappelVoir(texte)) {
            Journaliser(QStringLiteral("Édition arrêtée par l'utilisateur (Voir, ligne %1)").arg(voir->Ligne()),
                        ceJournal);
            // Marks the stop as wanted by the user, which sets it apart from the page limit: both
            // leave through the same exception.
            FArretVoulu = true;
            throw EArretEdition(QStringLiteral("arrêt par l'utilisateur"));
        }
    } else if (FJournal) {
        // The plain journal gets the text when there is no callback to show it.
        FJournal->append(QStringLiteral("Voir : ") + texte);
    }
}

void TxExecution::ExecuterForm(const TxInstrForm* form)
{
    // Without a form to show, the variables keep the values they have and the run goes on.
    if (!FRappelFormulaire)
        return;
    TxValeurs valeurs;
    // The form opens with the current values, in the order of its requests.
    for (const TxDemande& d : form->Demandes)
        valeurs.append(ValeurNom(d.Variable, CleDeNom(d.Variable)));
    // A refusal ends the run before anything is assigned, so the variables keep their earlier
    // values.
    if (!FRappelFormulaire(form->Titre, form->Demandes, valeurs)) {
        Journaliser(QStringLiteral("Formulaire annulé par l'utilisateur"), ceJournal);
        FArretVoulu = true;
        throw EArretEdition(QStringLiteral("formulaire annulé"));
    }
    // Values are matched to requests by position, so the counts must agree. Checking first means
    // that a wrong count changes no variable.
    if (valeurs.size() != form->Demandes.size())
        throw ExReport(QStringLiteral("Le formulaire a rendu %1 pour %2")
                           .arg(Denombrer(int32_t(valeurs.size()), QStringLiteral("%d valeur"), QStringLiteral("%d valeurs")).Texte(),
                                Denombrer(int32_t(form->Demandes.size()), QStringLiteral("%d demande"), QStringLiteral("%d demandes")).Texte()),
                       form->Ligne());
    for (qsizetype i = 0; i < valeurs.size(); ++i)
        AffecterNom(CleDeNom(form->Demandes[i].Variable), valeurs[i]);
}

} // namespace zov::report
