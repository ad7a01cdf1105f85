// Sheets of the batch screens in the gallery, on a scratch copy of the model:
// the transfer screen with its lines panel, the same after a run with a
// refusal, the periodicities list and form, periodic invoicing after a run.
#include "core/Connexion.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Periodicites.h"
#include "screens/22-document-lists/Transferts.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"
#include "ui/editor/Editeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QCoreApplication>
#include <QDialog>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planches_transferts {

using galerie_editeur::Ligne;
using galerie_editeur::Sql;

// A numbered document of the customer with two lines; its delivery address
// when given.
qint64 Document(int32_t client, const char* type, const char* nom, double q1, double q2, const char* adresse = "")
{
    // Nothing is stored until EnregistrerValide at the end. The id it returns is what callers
    // later transform or update by ID_PIECE.
    TxPieceVente p = TxPiecesVente::NouvellePourClient(client, QString::fromLatin1(type));
    p.Facturation.Nom = QString::fromUtf8(nom);
    p.Lignes = {Ligne("FH-2041", "Filtre à huile", q1, 12.5), Ligne("PL-118", "Plaquettes avant", q2, 48)};
    // The two lines are ranked by hand, 1 then 2, in the order they stand in the list.
    p.Lignes[0].Ordre = 1;
    p.Lignes[1].Ordre = 2;
    // With the default empty string the delivery address stays as NouvellePourClient left it;
    // nothing is blanked.
    if (*adresse)
        p.Livraison.Adresse = QString::fromUtf8(adresse);
    return TxPiecesVente::EnregistrerValide(p);
}

int32_t Client(const char* code)
{
    // The id is read back through the code, so a code is to be inserted once per scratch copy. 0
    // is the fallback if the row is not found.
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {QString::fromLatin1(code)});
    return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {QString::fromLatin1(code)},
                                      0);
}

// Every box of the run answered "Oui" (else "OK"), the year question by "number".
void RepondreOui(const std::function<void()>& action)
{
    // Both hooks are global and shared with the other sheets, so the previous ones are kept here
    // and put back once the action has run.
    const auto avant = SurMontrerModal;
    const auto annee = SurConfirmerAnneeNumerotation;
    SurMontrerModal = [](QDialog* d) {
        // The dialog is only searched for its buttons: one "mrYes" button is enough to answer yes,
        // and a plain message box, which has none, falls through to mrOk.
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->ModalResult() == mrYes)
                return int(mrYes);
        return int(mrOk);
    };
    SurConfirmerAnneeNumerotation = [](const QString&, DateHeure) { return 0; };
    action();
    SurMontrerModal = avant;
    SurConfirmerAnneeNumerotation = annee;
}

// The data and the screen are made at once; the clicks are in the returned function, which the
// gallery runs later. Without a dossier the function returned is empty.
std::function<void()> PlancheTransfert(TxVue* vue, bool apresPassage)
{
    galerie_editeur::TxEtatEditeur* etat = galerie_editeur::Dossier(vue);
    if (!etat->Dossier)
        return {};
    // UPDATE OR INSERT works whether or not the copy already holds a unit U; either way it ends up
    // with no decimals.
    Sql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) MATCHING (CODE)"));
    const int32_t durand = Client("DURAND");
    if (apresPassage) {
        // Three notes of one customer, the third alone with another delivery address, so that the
        // run meets notes that share the customer but not the place.
        Document(etat->Client, "BLCLI", "Garage Lenoir", 2, 1);
        Document(etat->Client, "BLCLI", "Garage Lenoir", 4, 2);
        Document(etat->Client, "BLCLI", "Garage Lenoir", 1, 1, "12 quai des Tanneurs");
        const qint64 cde = Document(durand, "CDECLI", "Carrosserie Durand", 3, 2);
        (void)cde;
        const qint64 bl = Document(durand, "BLCLI", "Carrosserie Durand", 2, 2);
        // A draft invoice already made from this note: it is refused.
        TxPieceVente f = TxPiecesVente::Transformer(bl, QStringLiteral("FACCLI"));
        // The draft must be in the database before the run below, as the refusal rests on it.
        TxPiecesVente::EnregistrerBrouillon(f);
    } else {
        // Without a run the sheet shows orders instead of notes, one for each of two customers.
        Document(etat->Client, "CDECLI", "Garage Lenoir", 2, 1);
        Document(durand, "CDECLI", "Carrosserie Durand", 6, 4);
    }
    // Customers and the unit were just written by direct SQL, so the references are emptied before
    // the screen is made and reads them.
    TxReferences::Vider();
    auto* v = PoserEcran<TxVueTransferts>(vue, QStringLiteral("VENTES.TRANSFERTS"));
    // Captured by value: this function has returned by the time the action runs.
    return [v, apresPassage] {
        v->Activer();
        v->Origine()->ChoisirCode(apresPassage ? QStringLiteral("BLCLI") : QStringLiteral("CDECLI"));
        v->ChangerOrigine();
        if (!apresPassage) {
            // The box is ticked before the search so that the lines panel is there when the
            // results come in.
            v->CaseLignes()->SetCoche(true);
            v->ClicChercher();
            QString message;
            // The cell handler is called as the grid would call it, with a decimal comma: row 1,
            // column 6 takes "0,5". The sheet stops there, so no transfer is run in this variant.
            v->TableauLignes()->OnEcrireCellule(v->TableauLignes(), 1, 6, QStringLiteral("0,5"), message);
            return;
        }
        v->ClicChercher();
        // The run opens boxes; without the wrapper they would wait for a user.
        RepondreOui([v] { v->ClicTransferer(); });
    };
}

std::function<void()> PlanchePeriodicites(TxVue* vue, bool fiche)
{
    galerie_editeur::TxEtatEditeur* etat = galerie_editeur::Dossier(vue);
    if (!etat->Dossier)
        return {};
    // MOIS holds one bit per month, January being the lowest: 4095 is all twelve, 65 = 1 + 64 is
    // January and July, 4 is March. The last row is inactive, so the list shows that state too.
    for (const char* sql : {
             "INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, REPORT_OUVRE, ACTIF) VALUES "
             "('MENS', 'Le 1er de chaque mois', 'MOIS', 1, 1, 4095, TRUE, TRUE)",
             "INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, REPORT_OUVRE, ACTIF) VALUES "
             "('SEM', 'Janvier et juillet', 'MOIS', 6, 1, 65, TRUE, TRUE)",
             "INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOURS_SEMAINE, MOIS, REPORT_OUVRE, ACTIF) VALUES "
             "('HEBDO', 'Chaque lundi', 'SEMAINE', 1, 1, 4095, FALSE, TRUE)",
             "INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, REPORT_OUVRE, ACTIF) VALUES "
             "('AN', 'Chaque année en mars', 'AN', 1, 15, 4, FALSE, FALSE)"})
        Sql(QString::fromUtf8(sql));
    // A stored quote that uses MENS, while the three other periodicities are used by no document
    // made here.
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("DEVCLI"));
    p.Lignes = {Ligne("ENT", "Contrat d'entretien", 1, 90)};
    p.Periodicite = QStringLiteral("MENS");
    TxPiecesVente::EnregistrerValide(p);
    // List and form share all the data above; only the screen placed and its opening differ.
    if (!fiche) {
        auto* v = PoserEcran<TxVuePeriodicites>(vue, QStringLiteral("PARAM.PERIODICITES"));
        return [v] { v->Activer(); };
    }
    auto* f = PoserEcran<TxVueFichePeriodicite>(vue, QStringLiteral("PARAM.PERIODICITES.FICHE"));
    // The id is read now and travels as text, since Ouvrir takes a string. SEM is chosen, the row
    // with two months out of twelve.
    const QString id = QString::number(
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_PERIODICITE FROM PERIODICITES WHERE CODE = 'SEM'"), {}, 0));
    return [f, id] {
        f->Activer();
        f->Ouvrir(id);
    };
}

// A new periodicity at the size its window opens at.
std::function<void()> PlancheNouvellePeriodicite(TxVue* vue, bool)
{
    // The dossier is all this sheet needs: Ouvrir with an empty id starts a blank record. The
    // unnamed bool only matches the signature InscrirePlanche expects, as the function is passed
    // to it directly.
    if (!galerie_editeur::Dossier(vue)->Dossier)
        return {};
    auto* f = PoserEcran<TxVueFichePeriodicite>(vue, QStringLiteral("PARAM.PERIODICITES.FICHE"));
    return [f] {
        f->Activer();
        f->Ouvrir(QString());
    };
}

std::function<void()> PlanchePeriodiques(TxVue* vue, bool)
{
    galerie_editeur::TxEtatEditeur* etat = galerie_editeur::Dossier(vue);
    if (!etat->Dossier)
        return {};
    Sql(QStringLiteral("INSERT INTO PERIODICITES (CODE, LIBELLE, FAMILLE, INTERVALLE, JOUR_MOIS, MOIS, ACTIF) VALUES "
                       "('MENS', 'Le 1er de chaque mois', 'MOIS', 1, 1, 4095, TRUE)"));
    const int32_t durand = Client("DURAND");
    const DateHeure auj = DateHeure::Aujourdhui();
    qint64 perdu = 0;
    // Three quotes already due, three, two and one day ago, at 90, 120 and 150. The middle one is
    // for the second customer. After the loop perdu holds the id of the last, the one due
    // yesterday.
    for (int i = 0; i < 3; ++i) {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(i == 1 ? durand : etat->Client, QStringLiteral("DEVCLI"));
        p.Facturation.Nom = QString::fromUtf8(i == 1 ? "Carrosserie Durand" : "Garage Lenoir");
        p.Lignes = {Ligne("ENT", "Contrat d'entretien", 1, 90 + 30 * i)};
        p.Periodicite = QStringLiteral("MENS");
        p.PeriodeProchaine = auj - (3 - i);
        perdu = TxPiecesVente::EnregistrerValide(p);
    }
    TxReferences::Vider();
    auto* v = PoserEcran<TxVueFacturesPeriodiques>(vue, QStringLiteral("VENTES.PERIODIQUES"));
    return [v, perdu] {
        v->Activer();
        // The search has to come before the update: the quote must already be listed when its
        // periodicity is changed, so that the refusal shows up during the run.
        v->ClicChercher();
        // The last quote's periodicity vanished meanwhile: it is refused.
        Sql(QStringLiteral("UPDATE PIECES_VENTE SET PERIODICITE = 'DISPARUE' WHERE ID_PIECE = ?"), {perdu});
        RepondreOui([v] { v->ClicGenerer(); });
    };
}

// Initialising this constant registers the sheets when the program starts. The calls are chained
// with &&, so a registration that returns false stops those after it.
const bool Inscrites =
    // The view of a 1360-pixel window, beside the rail.
    InscrirePlanche(QStringLiteral("transferts-lignes"), QSize(1124, 760),
                    [](TxVue* v, bool) { return PlancheTransfert(v, false); })
    && InscrirePlanche(QStringLiteral("transferts-resultat"), QSize(1800, 560),
                       [](TxVue* v, bool) { return PlancheTransfert(v, true); })
    && InscrirePlanche(QStringLiteral("periodicites-liste"), QSize(1200, 320),
                       [](TxVue* v, bool) { return PlanchePeriodicites(v, false); })
    && InscrirePlanche(QStringLiteral("periodicites-fiche"), QSize(960, 600),
                       [](TxVue* v, bool) { return PlanchePeriodicites(v, true); })
    && InscrirePlanche(QStringLiteral("periodicites-nouvelle"),
                       QSize(TxVueFichePeriodicite::LargeurFenetre, TxVueFichePeriodicite::HauteurFenetre), PlancheNouvellePeriodicite)
    && InscrirePlanche(QStringLiteral("factures-periodiques"), QSize(1500, 420),
                       [](TxVue* v, bool) { return PlanchePeriodiques(v, false); });

} // namespace galerie_planches_transferts

} // namespace zov::test
