// Supplier payments and the supplier schedule on screen; every change goes
// through the supplier payment entry or the supplier payment unit.
#include "screens/23-payments/Fournisseurs.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/LitteralSql.h"
#include "core/Types.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Paiements.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"
#include "ui/lists/ReglesCouleur.h"

namespace zov {

namespace {

// The right handed to every payment entry opened in this code: directly from the payments list,
// and through Cote() for the payments made from the schedule.
const QString Droit = QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS");

// Tells the list named by `cle` that its data changed. SurDonneesChangees is a hook that may not
// be set, hence the test before the call; without a listener the announcement is simply dropped.
void Annoncer(const QString& cle)
{
    if (SurDonneesChangees)
        SurDonneesChangees(cle);
}

// Shortens the writing of a colour rule from plain literals. They are read as Latin-1, so pass
// column names and state codes in ASCII, not accented labels from a UTF-8 source.
std::unique_ptr<TxRegleCouleur> Regle(const char* colonne, const char* valeur, TColor texte, int cible)
{
    return RegleCouleur(QString::fromLatin1(colonne), QString::fromLatin1(valeur), texte, cible);
}

} // namespace

// ----- Payments ----------------------------------------------------------------------------

TxVueReglementsFournisseurs::TxVueReglementsFournisseurs(QWidget* parent) : TxVueFichier(parent)
{
    SetTitre(Traduire("Règlements fournisseurs"));
    // Called from this constructor and not left to the base one: while a base constructor runs,
    // virtual calls don't yet reach the overrides of this class, such as DefinirColonnes or
    // SqlListe.
    Construire();
}

QString TxVueReglementsFournisseurs::Sql()
{
    // The labels are translated before they enter the query, so the text of NATURE depends on the
    // user's language. Each one is pasted right after a THEN and has to be a complete SQL literal.
    const auto L = [](const char* t) { return LitteralSql(Traduire(t)); };
    // The part of a payment allocated to instalments. SUM over no row gives NULL, and R.MONTANT
    // minus NULL would leave CREDIT empty, hence the COALESCE. A payment of 100 with allocations
    // of 60 and 15 shows POSE 75 and CREDIT 25; without allocation it shows 0 and 100.
    const QString pose = QStringLiteral("COALESCE((SELECT SUM(F.MONTANT) FROM REGLEMENTS_FOU_AFFECTATIONS F "
                                        "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT), 0)");
    // One row per payment, as long as a supplier has at most one main billing address; with none,
    // the LEFT JOIN keeps the payment and its code stands in for the name. ETAT_CODE tests the
    // cancellation first: a payment is cancelled when another one points to it by ID_ANNULE, so a
    // frozen and cancelled payment reads ANNULE, not FIGE. PIECES goes through the allocations, so
    // a document with two instalments paid by the same payment is listed twice. An unknown NATURE
    // shows its raw code.
    return QStringLiteral("SELECT R.ID_REGLEMENT, R.NUMERO, R.DATE_REGLEMENT, T.CODE AS FOURNISSEUR, "
                          "COALESCE(A.NOM, T.CODE) AS NOM, CASE R.NATURE WHEN 'DECAISSEMENT' THEN ")
           + L("Paiement") + QStringLiteral(" WHEN 'REMBOURSEMENT' THEN ") + L("Remboursement reçu")
           + QStringLiteral(" WHEN 'ANNULATION' THEN ") + L("Annulation") + QStringLiteral(" WHEN 'COMPENSATION' THEN ")
           + L("Compensation") + QStringLiteral(" WHEN 'ECART' THEN ") + L("Écart de règlement")
           + QStringLiteral(" WHEN 'REPRISE' THEN ") + L("Reprise") + QStringLiteral(" ELSE R.NATURE END AS NATURE, R.MONTANT, ")
           + pose + QStringLiteral(" AS POSE, R.MONTANT - ") + pose
           + QStringLiteral(" AS CREDIT, COALESCE(M.LIBELLE, R.MODE_REGLEMENT) AS MODE, COALESCE(MP.LIBELLE, R.MOYEN_NORME) AS MOYEN, "
                            "R.REFERENCE, B.LIBELLE AS BANQUE, ")
           + TxReglementsFournisseurs::ExpressionEtat()
           + QStringLiteral(" AS ETAT, CASE WHEN EXISTS (SELECT 1 FROM REGLEMENTS_FOURNISSEURS X WHERE X.ID_ANNULE = R.ID_REGLEMENT) "
                            "THEN 'ANNULE' WHEN R.FIGE_LE IS NULL THEN 'LIBRE' ELSE 'FIGE' END AS ETAT_CODE, "
                            "R.FIGE_LE, R.MOTIF, R.NOTE, R.CREE_LE, V.NUMERO AS VIREMENT, COALESCE(U.NOM, U.CODE, '') AS UTILISATEUR, "
                            "(SELECT LIST(TRIM(P.NUMERO), ', ') FROM REGLEMENTS_FOU_AFFECTATIONS F "
                            "JOIN PIECES_ACHAT_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
                            "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT) AS PIECES, "
                            "(SELECT LIST(TRIM(P.REFERENCE_FOURNISSEUR), ', ') FROM REGLEMENTS_FOU_AFFECTATIONS F "
                            "JOIN PIECES_ACHAT_ECHEANCES E ON E.ID_ECHEANCE = F.ID_ECHEANCE JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
                            "WHERE F.ID_REGLEMENT = R.ID_REGLEMENT AND P.REFERENCE_FOURNISSEUR IS NOT NULL) AS REFS_FOURNISSEUR "
                            "FROM REGLEMENTS_FOURNISSEURS R JOIN TIERS T ON T.ID_TIERS = R.ID_TIERS "
                            "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
                            "LEFT JOIN MODES_REGLEMENT M ON M.CODE = R.MODE_REGLEMENT "
                            "LEFT JOIN MOYENS_PAIEMENT MP ON MP.CODE = R.MOYEN "
                            "LEFT JOIN BANQUES B ON B.ID_BANQUE = R.ID_BANQUE "
                            "LEFT JOIN LOTS_VIREMENT V ON V.ID_LOT = R.ID_VIREMENT "
                            "LEFT JOIN UTILISATEURS U ON U.ID_UTILISATEUR = R.ID_UTILISATEUR");
}

void TxVueReglementsFournisseurs::DefinirColonnes()
{
    // Emptied first, so that defining the columns again doesn't double them. The field names below
    // have to match the aliases of Sql().
    Source()->ViderColonnes();
    AjouterColonne(QStringLiteral("NUMERO"), Traduire("Numéro"), tcTexte, 110, true, true);
    AjouterColonne(QStringLiteral("DATE_REGLEMENT"), Traduire("Date"), tcDate, 100, true, true);
    AjouterColonne(QStringLiteral("ETAT"), Traduire("État"), tcTexte, 120);
    AjouterColonne(QStringLiteral("FOURNISSEUR"), Traduire("Fournisseur"), tcTexte, 110);
    AjouterColonne(QStringLiteral("NOM"), Traduire("Nom"), tcTexte, 220);
    AjouterColonne(QStringLiteral("NATURE"), Traduire("Nature"), tcTexte, 120);
    AjouterColonne(QStringLiteral("MONTANT"), Traduire("Montant"), tcMontant, 110);
    AjouterColonne(QStringLiteral("POSE"), Traduire("Posé"), tcMontant, 110);
    AjouterColonne(QStringLiteral("CREDIT"), Traduire("Crédit"), tcMontant, 100);
    AjouterColonne(QStringLiteral("PIECES"), Traduire("Documents"), tcTexte, 180);
    AjouterColonne(QStringLiteral("REFS_FOURNISSEUR"), Traduire("Réf. fournisseur"), tcTexte, 180);
    AjouterColonne(QStringLiteral("MOYEN"), Traduire("Moyen de paiement"), tcTexte, 140);
    AjouterColonne(QStringLiteral("MODE"), Traduire("Mode"), tcTexte, 220, false);
    AjouterColonne(QStringLiteral("REFERENCE"), Traduire("Référence"), tcTexte, 160);
    AjouterColonne(QStringLiteral("BANQUE"), Traduire("Banque"), tcTexte, 140);
    AjouterColonne(QStringLiteral("VIREMENT"), Traduire("Lot de virements"), tcTexte, 120);
    AjouterColonne(QStringLiteral("FIGE_LE"), Traduire("Figé le"), tcDateHeure, 140, false);
    AjouterColonne(QStringLiteral("MOTIF"), Traduire("Motif"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("UTILISATEUR"), Traduire("Saisi par"), tcTexte, 140, false);
    AjouterColonne(QStringLiteral("CREE_LE"), Traduire("Saisi le"), tcDateHeure, 140, false);
    // The untranslated state, kept beside ETAT because the colour rule compares it with a fixed
    // code whatever the language.
    AjouterColonne(QStringLiteral("ETAT_CODE"), Traduire("Code état"), tcTexte, 90, false);
}

void TxVueReglementsFournisseurs::DispositionStandard()
{
    TxVueFichier::DispositionStandard();
    // Newest first; the id decides between payments of the same day, which would otherwise have no
    // fixed order.
    Source()->DefinirTri({{QStringLiteral("DATE_REGLEMENT"), stDecroissant}, {QStringLiteral("ID_REGLEMENT"), stDecroissant}});
    // Greys the cancelled payments. The value must stay equal to the code written by the CASE of
    // Sql().
    Disposition()->Regles().push_back(Regle("ETAT_CODE", "ANNULE", Couleurs().TexteFaible, crLigne));
}

QString TxVueReglementsFournisseurs::NomSingulier() { return Traduire("règlement"); }
QString TxVueReglementsFournisseurs::NomPluriel() { return Traduire("règlements"); }

void TxVueReglementsFournisseurs::AjouterBoutonsActions()
{
    AjouterSeparateur();
    // The same key is listed in ClesDeLigne(), which turns the button off without a current row,
    // and tested in ExecuterAction(); change the three together.
    AjouterBouton(QStringLiteral("ANNULER_REGLEMENT"), Traduire("Annuler…"), GlypheFermer, TxGenreBouton::gbSecondaire);
    AjouterSeparateur();
}


// Handles the keys that differ for payments and leaves the others to the base class. The list is
// read again only when the entry returns true.
bool TxVueReglementsFournisseurs::ExecuterAction(const QString& cle)
{
    if (cle == QLatin1String("NOUVEAU")) {
        if (SaisirReglementFournisseur(0, 0, {}, Droit))
            Rafraichir();
    } else if (cle == QLatin1String("OUVRIR") || cle == QLatin1String("SUPPRIMER")) {
        // Deleting opens the payment just as opening does: the removal is done from the entry, and
        // SupprimerCle() of this view deletes nothing.
        const qint64 id = IdCourant();
        if (id <= 0)
            Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
        else if (SaisirReglementFournisseur(0, id, {}, Droit))
            Rafraichir();
    } else if (cle == QLatin1String("ANNULER_REGLEMENT"))
        Annuler();
    else
        return TxVueFichier::ExecuterAction(cle);
    // True means the key was dealt with here, even when no row was chosen or the user gave up.
    return true;
}

// Cancels the current payment. The refusals come first, then the right, then the question; nothing
// is written before the user confirms.
void TxVueReglementsFournisseurs::Annuler()
{
    const qint64 id = IdCourant();
    if (id <= 0) {
        Informer(Format(Traduire("Choisissez d'abord %s."), {Traduire("le règlement")}));
        return;
    }
    // Read again from the data, since the row on screen may be older than a change made elsewhere.
    const TxReglement r = TxReglementsFournisseurs::Lire(id);
    if (!r.Existant) {
        // Deleted since the list was read: not to be mistaken for a free one.
        Alerter(TraduirePhrase("Ce règlement n'existe plus."));
        Rafraichir();
        return;
    }
    // An empty ValideLe marks a free payment, which is corrected or deleted through the entry
    // instead of being cancelled.
    if (r.ValideLe.EstVide()) {
        Informer(TraduirePhrase("Un règlement libre ne s'annule pas : ouvrez-le, il se corrige ou se supprime."));
        return;
    }
    // The right is asked on this view's own key with dSupprimer, not on Droit, which covers the
    // entry.
    if (!ExigerDroit(Cle(), dSupprimer))
        return;
    if (!Confirmer(Format(Traduire("Annuler le règlement %s ? Une annulation ne se défait pas : ce qu'il payait redevient dû."),
                          {r.Numero}),
                   {}, TxGenreBouton::gbDanger))
        return;
    try {
        TxReglementsFournisseurs::Annuler(id, QString(), DateHeure());
    } catch (const std::exception& e) {
        // On failure the method stops here: the list isn't reloaded and no change is announced.
        MontrerException(e, {}, EchecDe(Traduire("L'annulation"), TxObjet::Le(Format(Traduire("règlement %s"), {r.Numero}))));
        return;
    }
    Rafraichir();
    // The instalments this payment settled are due again, so the purchase invoices list has to
    // hear of it too.
    Annoncer(QStringLiteral("ACHATS.FACTURES"));
}

// ----- Schedule ----------------------------------------------------------------------------

TxVueEcheancierFournisseurs::TxVueEcheancierFournisseurs(QWidget* parent)
    : TxVueEcheancier(parent, Traduire("Échéancier fournisseurs"), Traduire("Payer…"))
{
    // Added after the buttons the base constructor has placed and before Construire(). Its key is
    // left to TxVueEcheancier::ExecuterAction, as this class has no override.
    AjouterBouton(QStringLiteral("HISTORIQUE"), Traduire("Solder l'historique…"), GlypheCoche, TxGenreBouton::gbSecondaire);
    Construire();
}

TxVueEcheancier::TxCote TxVueEcheancierFournisseurs::Cote() const
{
    // The holders' functions are taken by name, so their signatures must match the pointers of
    // TxCote or this doesn't compile. The last four arguments are all strings: swapping two would
    // compile and show the wrong text. A translation of the last two must keep its %s, the place
    // of the document.
    return CoteDe<TxEcheancierFournisseurs, TxReglementsFournisseurs>(
        OuvrirPieceAchat, ReglerEcheancesFournisseur, xSolderHistoriqueFou, Droit, QStringLiteral("ACHATS.FACTURES"),
        Traduire("Lever le litige sur %s ? L'échéance se propose de nouveau au paiement."),
        Traduire("%s : le motif du litige (elle ne se propose plus au paiement tant qu'il dure)"));
}

QString TxVueEcheancierFournisseurs::Sql()
{
    const auto L = [](const char* t) { return LitteralSql(Traduire(t)); };
    // The instalment number follows the document only when there are several: F12 alone, but F12
    // (2) for the second of three. SITUATION and SITUATION_CODE repeat the same tests in the same
    // order, to be changed together: dispute, then negative amount, then lateness. A credit of -50
    // due five days ago thus reads AVOIR, though RETARD says 5; due today gives 0. The final <>
    // keeps open credits as well: -50 with -20 settled leaves -30, which a "greater than" test
    // would lose.
    return QStringLiteral("SELECT E.ID_ECHEANCE, E.ID_PIECE, P.TYPE_PIECE, CASE P.TYPE_PIECE WHEN 'FACFOU' THEN ") + L("Facture")
           + QStringLiteral(" WHEN 'ACOFOU' THEN ") + L("Facture d'acompte") + QStringLiteral(" WHEN 'AVOFOU' THEN ") + L("Avoir")
           + QStringLiteral(" WHEN 'AVAFOU' THEN ") + L("Avoir d'acompte")
           + QStringLiteral(" ELSE P.TYPE_PIECE END AS TYPE_LIB, TRIM(P.NUMERO) || IIF((SELECT COUNT(*) FROM "
                            "PIECES_ACHAT_ECHEANCES X WHERE X.ID_PIECE = E.ID_PIECE) > 1, ' (' || E.NUMERO || ')', '') AS PIECE, "
                            "P.REFERENCE_FOURNISSEUR, COALESCE(P.DATE_DOCUMENT_FOURNISSEUR, P.DATE_PIECE) AS DATE_DOCUMENT, "
                            "E.DATE_ECHEANCE, T.CODE AS FOURNISSEUR, COALESCE(A.NOM, T.CODE) AS NOM, E.MONTANT, E.REGLE, "
                            "E.MONTANT - E.REGLE AS RESTE, "
                            "IIF(E.DATE_ECHEANCE < CURRENT_DATE, DATEDIFF(DAY FROM E.DATE_ECHEANCE TO CURRENT_DATE), 0) AS RETARD, "
                            "CASE WHEN E.LITIGE IS TRUE THEN ")
           + L("En litige") + QStringLiteral(" WHEN E.MONTANT < 0 THEN ") + L("À recevoir")
           + QStringLiteral(" WHEN E.DATE_ECHEANCE < CURRENT_DATE THEN ") + L("En retard") + QStringLiteral(" ELSE ") + L("À payer")
           + QStringLiteral(" END AS SITUATION, CASE WHEN E.LITIGE IS TRUE THEN 'LITIGE' WHEN E.MONTANT < 0 THEN 'AVOIR' "
                            "WHEN E.DATE_ECHEANCE < CURRENT_DATE THEN 'RETARD' ELSE 'A_PAYER' END AS SITUATION_CODE, "
                            "COALESCE(M.LIBELLE, E.MODE_REGLEMENT) AS MODE, E.NOTE, P.OBJET "
                            "FROM PIECES_ACHAT_ECHEANCES E JOIN PIECES_ACHAT P ON P.ID_PIECE = E.ID_PIECE "
                            "JOIN TIERS T ON T.ID_TIERS = E.ID_TIERS "
                            "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
                            "LEFT JOIN MODES_REGLEMENT M ON M.CODE = E.MODE_REGLEMENT WHERE E.MONTANT <> E.REGLE");
}

void TxVueEcheancierFournisseurs::DefinirColonnes()
{
    // Has to come first, as it empties the columns before adding its own; anything added earlier
    // would be lost. The field name is the alias given to T.CODE in Sql().
    AjouterColonnesTete(QStringLiteral("FOURNISSEUR"), Traduire("Fournisseur"), 110);
    AjouterColonne(QStringLiteral("REFERENCE_FOURNISSEUR"), Traduire("Réf. fournisseur"), tcTexte, 140);
    AjouterColonne(QStringLiteral("DATE_DOCUMENT"), Traduire("Date du document"), tcDate, 130);
    AjouterColonnesMontants();
    AjouterColonne(QStringLiteral("OBJET"), Traduire("Objet"), tcTexte, 200, false);
    AjouterColonne(QStringLiteral("NOTE"), Traduire("Note"), tcTexte, 200);
    // The situation as a fixed code, independent of the language, unlike the translated SITUATION.
    AjouterColonne(QStringLiteral("SITUATION_CODE"), Traduire("Code situation"), tcTexte, 90, false);
}

} // namespace zov
