// Customer statements on screen: their list with what remains due, the
// customers whose marked documents wait for one, one statement's documents
// and the payment that settles them.
#include "screens/24-banking/Releves.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/documents/Ventes.h"
#include "data/lists/Source.h"
#include "data/reference/AdresseFacturation.h"
#include "screens/23-payments/Paiements.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

#include <QApplication>

namespace zov {

namespace {

// Shows customer statements in a list whose amounts are summed from the instalments of their
// documents, and runs what can be done with them. The list view turns button keys into clicks, and
// the clicks that create, open or settle call free functions that build a dialog or start a
// payment. Those functions answer true when something was saved, which is the view's signal to
// read its rows again. Statements are read, made and deleted through TxReleves; the list itself
// has its own query, and payments are handed to SaisirReglement. The dialogs keep their rows in
// memory, and the tables fetch cell texts by row and column number.
QString Montant(Monnaie m) { return FormaterDecimales(m, 2); }
// An empty date becomes an empty cell, so VersDate is not called on a date that holds nothing.
QString Jour(DateHeure d) { return d.EstVide() ? QString() : FormaterDateCourte(d.VersDate()); }

// Shows the wait cursor for the length of a scope. Qt stacks override cursors, so each set needs
// one restore; doing it in the destructor keeps the pair whole when the work in between throws.
class TxSablierReleves {
public:
    TxSablierReleves() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TxSablierReleves() { QApplication::restoreOverrideCursor(); }
};

// Describes a column whose cells are displayed but not typed in. The key goes through fromLatin1,
// so it has to stay plain ASCII or Latin-1; the title arrives already translated.
TxColonneTableau Fige(const char* cle, const QString& titre, int largeur, bool droite)
{
    TxColonneTableau c = ColonneTableau(QString::fromLatin1(cle), titre, largeur, ceFige);
    c.Decimales = 2;
    c.Droite = droite;
    return c;
}

} // namespace

// Goes to the first of the month and steps back one day, so month lengths and leap years need no
// case of their own: 15 March 2024 gives 29 February 2024, and a day in January gives 31 December
// of the year before.
QDate FinMoisPrecedent(const QDate& jour) { return QDate(jour.year(), jour.month(), 1).addDays(-1); }

// ----- The list ------------------------------------------------------------------------------

TxVueRelevesClients::TxVueRelevesClients(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Relevés de factures"));
    Construire();
}

// Builds one row per statement. The sums are held as text and pasted in wherever they are needed,
// because SQL does not let one selected column use the alias of another.
QString TxVueRelevesClients::Sql()
{
    // Correlated sub-queries instead of a lateral one; a statement without
    // documents counts 0, 0, 0 and reads "Réglé".
    const QString montant = QStringLiteral("COALESCE((SELECT SUM(E.MONTANT) FROM PIECES_VENTE P JOIN PIECES_VENTE_ECHEANCES E "
                                           "ON E.ID_PIECE = P.ID_PIECE WHERE P.ID_RELEVE = R.ID_RELEVE), 0)");
    // Has to select the same instalments as the amount above: the remainder and the "Réglé" test
    // are only meaningful when both sums run over the same rows.
    const QString regle = QStringLiteral("COALESCE((SELECT SUM(E.REGLE) FROM PIECES_VENTE P JOIN PIECES_VENTE_ECHEANCES E "
                                         "ON E.ID_PIECE = P.ID_PIECE WHERE P.ID_RELEVE = R.ID_RELEVE), 0)");
    // The order of the CASE matters: a settled statement reads "Réglé" even after its due date.
    // With 1200 billed and 500 paid, RESTE is 700, and the row is "En retard" if it was due
    // yesterday but "À échoir" if it is due today, since the date test is strict. The left joins
    // keep statements that have no known mode or user, and the mode then falls back to its code.
    // The translated words pass through LitteralSql because an apostrophe in one would otherwise
    // end the SQL string.
    return QStringLiteral("SELECT R.ID_RELEVE, R.NUMERO, R.DATE_RELEVE, R.DATE_AU, R.DATE_ECHEANCE, T.CODE AS CLIENT, "
                          "COALESCE(") + SqlAdresseFacturation(QStringLiteral("T.ID_TIERS")) + QStringLiteral(", T.CODE) AS NOM, "
                          "(SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.ID_RELEVE = R.ID_RELEVE) AS NB_DOCUMENTS, ")
           + montant + QStringLiteral(" AS MONTANT, ") + regle + QStringLiteral(" AS REGLE, ") + montant + QStringLiteral(" - ")
           + regle + QStringLiteral(" AS RESTE, CASE WHEN ") + montant + QStringLiteral(" = ") + regle + QStringLiteral(" THEN ")
           + LitteralSql(Traduire("Réglé")) + QStringLiteral(" WHEN R.DATE_ECHEANCE < CURRENT_DATE THEN ")
           + LitteralSql(Traduire("En retard")) + QStringLiteral(" ELSE ") + LitteralSql(Traduire("À échoir"))
           + QStringLiteral(" END AS SITUATION, COALESCE(M.LIBELLE, R.MODE_REGLEMENT) AS MODE, R.CREE_LE, "
                            "COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR "
                            "FROM RELEVES_CLIENTS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                            "LEFT JOIN MODES_REGLEMENT M ON M.CODE = R.MODE_REGLEMENT "
                            "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = R.ID_UTILISATEUR");
}

// The field names must match the columns and aliases that Sql() returns; renaming one side means
// renaming the other.
void TxVueRelevesClients::DefinirColonnes()
{
    // Starting from an empty set keeps a second call from adding the same columns twice.
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_RELEVE"), Traduire("Date"), tcDate, 100);
    AjouterColonne(QStringLiteral("CLIENT"), Traduire("Client"), tcTexte, 160);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("DATE_AU"), Traduire("Factures jusqu'au"), tcDate, 120);
    AjouterColonne(QStringLiteral("NB_DOCUMENTS"), Traduire("Documents"), tcEntier, 90);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    AjouterColonne(QStringLiteral("REGLE"), Traduire("Réglé"), tcMontant, 110);
    AjouterColonne(QStringLiteral("RESTE"), Traduire("Reste"), tcMontant, 110);
    AjouterColonne(QStringLiteral("DATE_ECHEANCE"), Traduire("Échéance"), tcDate, 100);
    AjouterColonne(QStringLiteral("SITUATION"), Traduire("Situation"), tcTexte, 100);
    AjouterColonne(QStringLiteral("MODE"), Traduire("Mode"), tcTexte, 220);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Saisi par"), tcTexte, 140, false);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Saisi le"), tcDateHeure, 140, false);
}

// Runs the base layout first and then puts this list's own sort and period on top, so the base
// cannot overwrite them.
void TxVueRelevesClients::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Statements generated in one go carry the same date, so the identifier breaks the tie and
    // keeps the newest on top in a stable order.
    Source()->DefinirTri({{QStringLiteral("DATE_RELEVE"), stDecroissant}, {QStringLiteral("ID_RELEVE"), stDecroissant}});
    // The preferred period is written as filter text on the date column: 3 gives "3 mois". Zero or
    // less adds no filter here.
    const int32_t mois = TxPreferences::PeriodePieces();
    if (mois > 0)
        if (TxColonneListe* c = Source()->Colonne(QStringLiteral("DATE_RELEVE")))
            c->Filtre = Format(Traduire("%d mois"), {mois});
}

QString TxVueRelevesClients::NomSingulier() { return Traduire("relevé"); }
QString TxVueRelevesClients::NomPluriel() { return Traduire("relevés"); }

// The key "REGLER" ties three places together: this button, the branch in ExecuterAction, and
// ClesDeLigne, which lists it among the buttons that need a current row.
void TxVueRelevesClients::AjouterBoutonsActions()
{
    AjouterSeparateur();
    AjouterBouton(QStringLiteral("REGLER"), Traduire("Régler…"), GlypheBanque, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}

// True means the key was recognised, not that the action went through: a cancelled deletion still
// answers true. Unknown keys go to the base class.
bool TxVueRelevesClients::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU"))
        ClicNouveau();
    else if (cle == QLatin1String("OUVRIR"))
        ClicOuvrir();
    else if (cle == QLatin1String("SUPPRIMER"))
        ClicSupprimer();
    else if (cle == QLatin1String("REGLER"))
        ClicRegler();
    else
        return TxVueFichier::ExecuterAction(cle);
    return true;
}

// Rereads the list only when at least one statement was made, then tells the customers' instalment
// schedule that its data changed. The callback may be unset, hence the test.
void TxVueRelevesClients::ClicNouveau()
{
    if (!xFaireReleves())
        return;
    Rafraichir();
    if (SurDonneesChangees)
        SurDonneesChangees(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"));
}

// An identifier of zero or less means that no row is current. The list is reread only after a
// payment, because looking at a statement changes nothing in it.
void TxVueRelevesClients::ClicOuvrir()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le relevé")}));
        return;
    }
    if (xMontrerReleve(id))
        Rafraichir();
}

// Goes straight to the payment without showing the statement. A saved payment changes the paid,
// remaining and situation columns, which the query computes, so the rows must be read again.
void TxVueRelevesClients::ClicRegler()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le relevé")}));
        return;
    }
    if (xReglerReleve(id))
        Rafraichir();
}

// Asks in order for a row, the right to delete and a confirmation, so nobody confirms a deletion
// that would then be refused. A failure is already reported by SupprimerCle; the list is then left
// as it is.
void TxVueRelevesClients::ClicSupprimer()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le relevé")}));
        return;
    }
    if (!ExigerDroit(QStringLiteral("FINANCIER.RELEVES_CLIENTS"), dSupprimer))
        return;
    if (!Confirmer(TraduirePhrase("Supprimer ce relevé ? Ses factures et avoirs redeviennent à relever."), {}, TxGenreBouton::gbDanger))
        return;
    if (SupprimerCle(QString::number(id)))
        Rafraichir();
}

// Turns an exception into a message and a false result, so callers need no handler of their own
// for it. The key is the ID_RELEVE as text; toLongLong gives 0 for text that is not a number.
bool TxVueRelevesClients::SupprimerCle(const QString& cle)
{
    try {
        TxReleves::Supprimer(cle.toLongLong());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La suppression"), TxObjet::Le(Traduire("relevé"))));
        return false;
    }
    return true;
}

// CleFiche() is empty for this list, so opening a row leads to the statement dialog. The row
// number is ignored: ClicOuvrir works from the current row.
void TxVueRelevesClients::OuvrirSansFiche(int) { ClicOuvrir(); }

// ----- Statements to make --------------------------------------------------------------------

TxDialogueAFaire::TxDialogueAFaire(TxFenetreDialogue* form) : QObject(form), FForm(form) {}

// The case numbers follow the order of the columns defined in CreerDialogueAFaire; moving a column
// there means moving it here. The tick is passed as "1" or as empty text.
QString TxDialogueAFaire::LireCellule(int r, int c) const
{
    if (r < 0 || r >= FLignes.size())
        return {};
    const TxLigneAFaire& l = FLignes[r];
    switch (c) {
    case 0: return l.Coche ? QStringLiteral("1") : QString();
    case 1: return l.R.Code;
    case 2: return l.R.Nom;
    case 3: return QString::number(l.R.NbDocuments);
    case 4: return Jour(l.R.PremiereDate);
    case 5: return Jour(l.R.DerniereDate);
    case 6: return Montant(l.R.Montant);
    case 7: return Montant(l.R.Reste);
    default: return {};
    }
}

// Only the tick column accepts a value. Empty text and "0" untick the row, anything else ticks it,
// and the summary is rewritten at once because its counts depend on the ticks.
bool TxDialogueAFaire::EcrireCellule(int r, int c, const QString& v)
{
    if (r < 0 || r >= FLignes.size() || c != 0)
        return false;
    FLignes[r].Coche = !v.isEmpty() && v != QLatin1String("0");
    FTab->Rafraichir();
    // The label is created after the table, so it can still be null when the table is already
    // wired.
    if (FEti)
        FEti->SetTexte(Resume());
    return true;
}

// Adds up the ticked rows only, using the full amount and not the remainder. Two ticked customers
// with 3 documents for 100 and 2 for 50 give 2 statements, 5 documents and a total of 150.
QString TxDialogueAFaire::Resume() const
{
    if (FLignes.isEmpty())
        return Traduire("Aucune facture sur relevé à relever jusqu'à cette date.");
    int n = 0, docs = 0;
    Monnaie total;
    for (const TxLigneAFaire& l : FLignes)
        if (l.Coche) {
            ++n;
            docs += l.R.NbDocuments;
            total = total + l.R.Montant;
        }
    // Two separate formats, because the number of statements and the number of documents each
    // choose their own singular or plural: one statement may hold five documents.
    return Format(TraduirePluriel(QStringLiteral("%d relevé coché : "), QStringLiteral("%d relevés cochés : "), n), {n})
           + Format(TraduirePluriel(QStringLiteral("%d document, %s €."), QStringLiteral("%d documents, %s €."), docs), {docs, Montant(total)})
           + u' '
           + Traduire("Chaque client coché reçoit un relevé de ses factures et avoirs sur relevé, numérotés, pas encore relevés.");
}

// Replaces all rows with those due up to the chosen date. New rows start ticked, so ticks removed
// before a reread are not kept. The inner block gives the normal cursor back before the table is
// redrawn.
void TxDialogueAFaire::Charger()
{
    {
        TxSablierReleves sablier;
        FLignes.clear();
        for (const TxReleveAFaire& r : TxReleves::AFaire(FJusquau->Valeur())) {
            TxLigneAFaire l;
            l.R = r;
            FLignes.push_back(l);
        }
    }
    // The row count is set once FLignes is full, since the table reads its cells from it by index.
    FTab->SetNbLignes(int(FLignes.size()));
    FTab->Rafraichir();
    if (FEti)
        FEti->SetTexte(Resume());
}

// A cell still being edited must be accepted first; if it is refused, the present rows stay.
void TxDialogueAFaire::Relire()
{
    if (FTab->ValiderSaisie())
        Charger();
}

// Collects the ticked customers, checks, confirms and creates. Each early return leaves the dialog
// open with its ticks, so the user can correct and try again.
void TxDialogueAFaire::Generer()
{
    // Closes the cell being edited before the ticks are read, so that a last change is counted.
    if (!FTab->ValiderSaisie())
        return;
    QVector<int32_t> ids;
    for (const TxLigneAFaire& l : FLignes)
        if (l.Coche)
            ids.push_back(l.R.IdTiers);
    if (ids.isEmpty()) {
        Alerter(TraduirePhrase("Rien n'est coché."));
        return;
    }
    if (FJusquau->Valeur().EstVide()) {
        Alerter(TraduirePhrase("La date « Factures jusqu'au » est vide."));
        return;
    }
    if (!Confirmer(Format(TraduirePluriel(QStringLiteral("Générer %d relevé, daté du %s ?"), QStringLiteral("Générer %d relevés, datés du %s ?"),
                                          int(ids.size())),
                          {int(ids.size()), Jour(FDateReleve->Valeur())}), {}, TxGenreBouton::gbPrimaire))
        return;
    // The wait cursor is declared inside the try: unwinding destroys it before the handler runs,
    // so the error message appears under the normal cursor.
    try {
        TxSablierReleves sablier;
        // The count is kept in the state object because xFaireReleves needs it after the dialog
        // has closed.
        FNb = TxReleves::Generer(ids, FJusquau->Valeur(), FDateReleve->Valeur());
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La génération"), TxObjet::Les(Traduire("relevés"))));
        return;
    }
    FForm->done(mrOk);
}

// The state object is a child of the form and is deleted with it, so the pointer given back in
// `etat` is valid only while the form lives.
TxFenetreDialogue* CreerDialogueAFaire(TxDialogueAFaire*& etat)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Traduire("Relevés à faire"), 980, 620);
    auto* d = new TxDialogueAFaire(f);
    etat = d;
    QWidget* c = f;
    AjouterEtiquette(c,
                     Traduire("Les clients qui ont des factures ou des avoirs sur relevé, numérotés, pas encore relevés, jusqu'à la "
                              "date choisie. Décochez ceux qui attendent."),
                     20, 12, 940, TxRoleTexte::rtFaible);
    d->FJusquau = xPlacer(new TZov_Date, c, 20, 52, 180, 55);
    d->FJusquau->setObjectName(QStringLiteral("Jusquau"));
    d->FJusquau->SetTitre(Traduire("Factures jusqu'au"));
    // Proposes complete months: opened on 10 May, the dialog offers 30 April.
    d->FJusquau->SetValeur(DateHeure::Depuis(FinMoisPrecedent(JourCourant())));
    TZov_Bouton* relire = AjouterBouton(c, Traduire("Relire"), 210, 70, 110, TxGenreBouton::gbSecondaire);
    relire->OnClick = [d](QObject*) { d->Relire(); };
    d->FDateReleve = xPlacer(new TZov_Date, c, 340, 52, 180, 55);
    d->FDateReleve->setObjectName(QStringLiteral("DateReleve"));
    d->FDateReleve->SetTitre(Traduire("Date des relevés"));
    d->FDateReleve->SetValeur(DateHeure::Depuis(JourCourant()));
    d->FTab = xPlacer(new TZov_Tableau, c, 20, 120, 940, 390);
    d->FTab->setObjectName(QStringLiteral("AFaire"));
    d->FTab->SetLignesLibres(false);
    TxColonneTableau coche = ColonneTableau(QStringLiteral("COCHE"), QString(), 36, ceCase);
    // This order is the one LireCellule counts from 0 to 7, and column 0 is the one EcrireCellule
    // accepts.
    d->FTab->DefinirColonnes({coche, Fige("CLIENT", Traduire("Client"), 110, false), Fige("NOM", Traduire("Nom"), 260, false),
                              Fige("NB", Traduire("Documents"), 90, true), Fige("DU", Traduire("Du"), 100, false),
                              Fige("AU", Traduire("Au"), 100, false), Fige("MONTANT", Traduire("Montant"), 110, true),
                              Fige("RESTE", Traduire("Reste"), 110, true)});
    d->FTab->OnLireCellule = [d](QObject*, int r, int col) { return d->LireCellule(r, col); };
    d->FTab->OnEcrireCellule = [d](QObject*, int r, int col, const QString& v, QString&) { return d->EcrireCellule(r, col, v); };
    d->FEti = xPlacer(new TZov_Etiquette, c, 20, 520, 940, 36);
    d->FEti->SetMultiligne(true);
    TZov_Bouton* annuler = AjouterBouton(c, Traduire("Annuler"), 580, 564, 110, TxGenreBouton::gbSecondaire);
    annuler->SetModalResult(mrCancel);
    // Has no modal result, unlike "Annuler": Generer closes the form itself, and only after the
    // statements have been created.
    TZov_Bouton* generer =
        ToucheEnregistrer(AjouterBouton(c, Traduire("Générer les relevés cochés"), 700, 564, 260, TxGenreBouton::gbPrimaire));
    generer->OnClick = [d](QObject*) { d->Generer(); };
    // Comes last because loading reads the date field and fills the table and the summary label,
    // which must all exist.
    d->Charger();
    return f;
}

// Checks the right before building anything, then leaves the work to the dialog and reports the
// count it stored.
bool xFaireReleves()
{
    if (!ExigerDroit(QStringLiteral("FINANCIER.RELEVES_CLIENTS"), dCreer))
        return false;
    TxDialogueAFaire* d = nullptr;
    // Owns the form and, through it, the state object, so FNb is read below while both are still
    // alive.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueAFaire(d));
    if (MontrerModal(f.get()) != mrOk)
        return false;
    Informer(Format(TraduirePluriel(QStringLiteral("%d relevé créé."), QStringLiteral("%d relevés créés."), d->FNb), {d->FNb}));
    // The dialog can end well with a count of zero; the caller then has nothing to reread.
    return d->FNb > 0;
}

// ----- One statement -------------------------------------------------------------------------

TxFenetreDialogue* CreerDialogueReleve(const TxReleve& r)
{
    TxFenetreDialogue* f = CreerFenetreDialogue(Format(Traduire("Relevé %s"), {r.Numero}), 820, 560);
    QWidget* c = f;
    // Shared between the two table callbacks, which outlive this function. The documents are read
    // once, and the cells, the totals and the double-click all use that same copy.
    auto docs = std::make_shared<QVector<TxDocumentReleve>>(TxReleves::Documents(r.Id));
    Monnaie total, regle;
    for (const TxDocumentReleve& d : *docs) {
        total = total + d.Montant;
        regle = regle + d.Regle;
    }
    AjouterEtiquette(c, Rogner(r.CodeTiers + QStringLiteral("  -  ") + r.NomTiers), 20, 12, 780, TxRoleTexte::rtTitre);
    AjouterEtiquette(c,
                     Format(Traduire("Du %s, factures jusqu'au %s ; échéance le %s."),
                            {Jour(r.DateReleve), Jour(r.DateAu), Jour(r.DateEcheance)}),
                     20, 44, 780, TxRoleTexte::rtFaible);
    auto* tab = xPlacer(new TZov_Tableau, c, 20, 80, 780, 370);
    tab->setObjectName(QStringLiteral("Documents"));
    tab->SetLignesLibres(false);
    tab->SetLectureSeule(true);
    tab->DefinirColonnes({Fige("TYPE", Traduire("Type"), 120, false), Fige("NUMERO", Traduire("Document"), 150, false),
                          Fige("DATE", Traduire("Date"), 100, false), Fige("MONTANT", Traduire("Montant"), 120, true),
                          Fige("REGLE", Traduire("Réglé"), 120, true), Fige("RESTE", Traduire("Reste"), 120, true)});
    // Returns ready formatted text by column position, in the order defined just above. The
    // remainder comes from Reste() and is not stored in a column of its own.
    tab->OnLireCellule = [docs](QObject*, int l, int col) -> QString {
        if (l < 0 || l >= docs->size())
            return {};
        const TxDocumentReleve& d = (*docs)[l];
        switch (col) {
        case 0: return TxPiecesVente::LibelleType(d.TypePiece);
        case 1: return d.Numero;
        case 2: return Jour(d.DatePiece);
        case 3: return Montant(d.Montant);
        case 4: return Montant(d.Regle);
        case 5: return Montant(d.Reste());
        default: return {};
        }
    };
    tab->SetNbLignes(int(docs->size()));
    // The identifier is copied out before the form is closed. Closing with mrCancel keeps
    // xMontrerReleve from going on to the payment.
    tab->OnDoubleClic = [f, tab, docs](QObject*) {
        const int l = tab->LigneCourante();
        if (l < 0 || l >= docs->size())
            return;
        const qint64 piece = (*docs)[l].IdPiece;
        f->done(mrCancel);
        OuvrirPieceVente(piece);
    };
    AjouterEtiquette(c,
                     Format(TraduirePluriel(QStringLiteral("%d document : %s €, réglé %s €, reste %s €. Un double-clic ouvre le document."),
                                            QStringLiteral("%d documents : %s €, réglé %s €, reste %s €. Un double-clic ouvre le document."),
                                            int(docs->size())),
                            {int(docs->size()), Montant(total), Montant(regle), Montant(total - regle)}),
                     20, 460, 780, TxRoleTexte::rtCorps);
    // Compares with "different" and not "greater", so a negative balance offers the payment too;
    // with 300 billed and 300 paid the button is not created.
    if (total != regle) {
        TZov_Bouton* regler = AjouterBouton(c, Traduire("Régler…"), 560, 504, 120, TxGenreBouton::gbSecondaire);
        regler->setObjectName(QStringLiteral("Regler"));
        // mrYes belongs to this button alone, which lets xMontrerReleve tell it from closing or
        // from opening a document.
        regler->SetModalResult(mrYes);
    }
    TZov_Bouton* fermer = AjouterBouton(c, Traduire("Fermer"), 690, 504, 110, TxGenreBouton::gbPrimaire);
    fermer->SetModalResult(mrOk);
    return f;
}

// Reads the statement again by its identifier, since it may have been deleted after the list was
// loaded.
bool xMontrerReleve(qint64 id)
{
    const TxReleve r = TxReleves::Lire(id);
    if (!r.Existant) {
        Alerter(TraduirePhrase("Ce relevé n'existe plus."));
        return false;
    }
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueReleve(r));
    const int res = MontrerModal(f.get());
    // Frees the statement dialog before the payment opens, so the two are not stacked.
    f.reset();
    return res == mrYes && xReglerReleve(id);
}

// Reached from the list and from the statement dialog, so it does its own reading and checks. The
// open instalments are looked up at this moment; if there are none, it says so and answers false.
bool xReglerReleve(qint64 id)
{
    const TxReleve r = TxReleves::Lire(id);
    if (!r.Existant) {
        Alerter(TraduirePhrase("Ce relevé n'existe plus."));
        return false;
    }
    const QVector<qint64> echeances = TxReleves::EcheancesOuvertes(id);
    if (echeances.isEmpty()) {
        Informer(Format(Traduire("Le relevé %s est réglé : rien ne reste dû."), {r.Numero}));
        return false;
    }
    // The customer and the exact instalments are handed over, and the answer of the payment entry
    // is passed on unchanged to the caller.
    return SaisirReglement(r.IdTiers, 0, echeances, QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
}

} // namespace zov
