/*
 * Runs complete saves through EnregistrerBrouillon and EnregistrerValide, and compares what lands
 * in the tables with what comes back in the caller's record. A save first controls its input, then
 * writes the document, its number on validation, its lines and its effects as one unit. The
 * recurring rule is that a refusal at any step leaves rows, series counter, stock and record as
 * they were. Later fixtures add real stock, and then a second process, to test the same saves with
 * movements and outside changes.
 */
#include "data/documents/CrochetsModules.h"
#include "data/documents/EncoursPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "core/Preferences.h"
#include "data/catalogue/Stocks.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/Compteurs.h"
#include "data/reference/ModesReglement.h"
#include "data/vehicles/VO.h"
#include "tests/core/PosteDeTest.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

#include <QElapsedTimer>

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// Shared by the tests that provoke a conflict. They also ask for the type EZovConflitMaj, so the
// same words in another exception would not pass.
const QString Conflit = QStringLiteral(
    "Ce document a été modifié par un autre poste depuis son ouverture. Rechargez-le avant d'enregistrer.");

// A series that never gave a number may have no row at all; COALESCE turns that into 0, so tests
// can compare before and after without a special case.
int ValeurCompteur(const char* type)
{
    return Compte(QStringLiteral("SELECT COALESCE(MAX(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = ?"),
                  {QString::fromLatin1(type)});
}

// Takes what follows the last dash: a number ending in -0012 gives 12. Text that is not a number
// gives 0.
int Sequence(const QString& numero) { return numero.section(u'-', -1).toInt(); }

class EnregistrementPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        InstallerAppuisPaiements();
        InstallerFiltreParcVO();
    }
    void TearDown() override
    {
        // Hooks set by the tests capture locals by reference or throw on purpose, so one left in
        // place would break the next test's saves.
        xModuleEnregistrement = nullptr;
        xModuleEffets = nullptr;
        P::DefinirControleEncours({});
        P::DefinirAppuisEnregistrementVehicules({});
        RetirerAppuisPaiements();
        DossierPieces::TearDown();
    }
    static int NbPieces() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")); }
    static int NbLignes() { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES")); }
};

TEST_F(EnregistrementPiece, NouveauBrouillonSansControleEncours)
{
    int controles = 0;
    // This check would refuse outright, with 1000 against a limit of 1. The draft can be saved
    // only because the check is never asked.
    P::DefinirControleEncours([&](int32_t, qint64, Monnaie) {
        ++controles;
        TxReponseEncours r;
        r.Autorise = M("1");
        r.Apres = M("1000");
        r.Action = QStringLiteral("REFUSER");
        return r;
    });
    TxPieceVente p = PieceLibre("CDECLI", FClient);
    // Set so that the test can see the save empty the list once it has succeeded.
    p.TravauxFaits = {7};
    const qint64 id = P::EnregistrerBrouillon(p);

    ASSERT_GT(id, 0);
    EXPECT_EQ(controles, 0);
    EXPECT_EQ(p.Id, id);
    EXPECT_TRUE(p.Existant);
    EXPECT_EQ(p.Etat, u"BROUILLON");
    EXPECT_TRUE(p.Numero.isEmpty());
    EXPECT_FALSE(p.CreeLe.EstVide());
    EXPECT_FALSE(p.ModifieLe.EstVide());
    EXPECT_TRUE(p.TravauxFaits.isEmpty());
    EXPECT_EQ(p.CodeTiers, u"DUPONT");
    ASSERT_EQ(p.Lignes.size(), 2);
    for (const auto& l : p.Lignes)
        EXPECT_GT(l.Id, 0);
    // The row must carry the same version as the record; the next save relies on the two being
    // equal.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND INDICE = 1 AND NUMERO IS NULL "
                                    "AND ETAT = 'BROUILLON' AND VERSION_LIGNE = ?"),
                     {id, p.VersionLigne}),
              1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}), 2);

    // Saved again: an update under the version read, which moves on.
    const int32_t version = p.VersionLigne;
    p.Objet = QStringLiteral("Révision");
    EXPECT_EQ(P::EnregistrerBrouillon(p), id);
    // The record follows the row to its new version, so the same object can be saved again and
    // again without being reloaded.
    EXPECT_EQ(p.VersionLigne, version + 1);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT OBJET FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), u"Révision");
    EXPECT_EQ(NbPieces(), 1);
}

TEST_F(EnregistrementPiece, DeuxPostesSurUnBrouillon)
{
    TxPieceVente p = PieceLibre("DEVCLI", FClient);
    const qint64 id = P::EnregistrerBrouillon(p);
    // Both copies hold the version of the first save, like two workstations that opened the draft
    // at the same moment. The first to save wins.
    TxPieceVente poste1 = p;
    TxPieceVente poste2 = p;
    poste1.Objet = QStringLiteral("Poste 1");
    P::EnregistrerBrouillon(poste1);

    poste2.Objet = QStringLiteral("Poste 2");
    // Dropping a line makes a partial write visible: if the lines were replaced before the
    // conflict was found, the count below would be 1.
    poste2.Lignes.removeLast();
    const TxPieceVente avant = poste2;
    EXPECT_EQ(Refus<EZovConflitMaj>([&] { P::EnregistrerBrouillon(poste2); }), Conflit);
    // A refused save gives the record back as it was, with the user's text and the outdated
    // version. A retry without reloading is therefore refused as well.
    EXPECT_EQ(poste2.VersionLigne, avant.VersionLigne);
    EXPECT_EQ(poste2.Objet, avant.Objet);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT OBJET FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), u"Poste 1");
    EXPECT_EQ(Compte(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), poste1.VersionLigne);
    EXPECT_EQ(NbLignes(), 2);

    // Through a second attachment, committed there.
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        // This statement does not mention VERSION_LIGNE, yet the save after it must see a
        // conflict. The check therefore has to notice changes made outside the save functions too.
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Atelier' WHERE ID_PIECE = ?"), {id});
    });
    poste1.Objet = QStringLiteral("Encore");
    EXPECT_EQ(Refus<EZovConflitMaj>([&] { P::EnregistrerBrouillon(poste1); }), Conflit);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT OBJET FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), u"Atelier");
}

TEST_F(EnregistrementPiece, BrouillonValideAilleursNePrendPasDeNumero)
{
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    const qint64 id = P::EnregistrerBrouillon(p);
    // The copy is validated and takes a number while p still believes the document is a draft.
    TxPieceVente ailleurs = p;
    P::EnregistrerValide(ailleurs);
    const int valeur = ValeurCompteur("FACCLI");
    ASSERT_GT(valeur, 0);

    // The state is looked at before a number is drawn, so the counter stays put. The message names
    // the validation instead of the general conflict.
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }),
              u"Ce document a été validé par un autre poste : relisez-le avant de le modifier.");
    EXPECT_EQ(ValeurCompteur("FACCLI"), valeur);
    EXPECT_TRUE(p.Numero.isEmpty());
    EXPECT_EQ(Valeur(QStringLiteral("SELECT NUMERO FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), ailleurs.Numero);

    // Deleted elsewhere.
    Ecrire(QStringLiteral("DELETE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(ailleurs); }), u"Ce document a été supprimé par un autre poste.");
}

TEST_F(EnregistrementPiece, ValidationNumeroteEtRendLeRecord)
{
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    const qint64 id = P::EnregistrerValide(p);
    EXPECT_EQ(p.Etat, u"VALIDE");
    EXPECT_FALSE(p.Numero.isEmpty());
    EXPECT_FALSE(p.ValideLe.EstVide());
    // The number in the record is the one the counter has just reached, so both were written by
    // the same save.
    EXPECT_EQ(Sequence(p.Numero), ValeurCompteur("FACCLI"));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND NUMERO = ? AND ETAT = 'VALIDE' "
                                    "AND VALIDE_LE IS NOT NULL"),
                     {id, p.Numero}),
              1);
    // A numbered document keeps its number; validating it again is refused.
    const QString numero = p.Numero;
    // Saving a validated document through the draft function does not turn it back into a draft:
    // state and number both stay.
    P::EnregistrerBrouillon(p);
    EXPECT_EQ(p.Numero, numero);
    EXPECT_EQ(p.Etat, u"VALIDE");
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), u"Ce document est déjà validé : il a son numéro.");
}

TEST_F(EnregistrementPiece, FactureSansEcheancePrendCelleDeSesConditions)
{
    TxModeReglement m = TxModesReglement::Nouveau();
    m.Code = QStringLiteral("M30");
    m.Libelle = m.Code;
    m.NbJours = 30;
    TxModesReglement::Enregistrer(m);
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    p.ModeReglement = QStringLiteral("M30");
    const qint64 id = P::EnregistrerValide(p);
    // The due date is 30 days after 15 December 2026. It reaches the record as well as the row, so
    // the caller sees it without rereading.
    EXPECT_EQ(p.DateEcheance, DateHeure::Depuis(2027, 1, 14));
    EXPECT_EQ(Valeur(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), u"2027-01-14");
}

TEST_F(EnregistrementPiece, ControlesAvantToutEcrit)
{
    // Three things are wrong at once: no customer, an unknown type and no date. The type is
    // reported first, before any control that would depend on it.
    TxPieceVente inconnu = PieceLibre("FACCLI", 0);
    inconnu.TypePiece = QStringLiteral("XXXCLI");
    inconnu.DatePiece = DateHeure();
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(inconnu); }), u"Type de document de vente inconnu.");

    TxPieceVente p = PieceLibre("BLCLI", FClient);
    // A quantity of 0 is allowed in a draft and refused on validation. The refusal comes before a
    // number is drawn, so the counter stays at 0.
    p.Lignes[0].Quantite = 0;
    EXPECT_GT(P::EnregistrerBrouillon(p), 0);
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), u"REF1 : saisissez la quantité.");
    EXPECT_EQ(ValeurCompteur("BLCLI"), 0);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {p.Id}), u"BROUILLON");
    EXPECT_EQ(NbPieces(), 1);
}

TEST_F(EnregistrementPiece, CrochetQuiRefuseDefaitTout)
{
    TxPieceVente premiere = PieceLibre("FACCLI", FClient);
    // A first invoice brings the counter to a known value, so that a number lost in the failed
    // save would show.
    P::EnregistrerValide(premiere);
    const int valeur = ValeurCompteur("FACCLI");
    const int nbMouvements = Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK"));

    // The hook receives the id of a document being saved, so its refusal has to take back work
    // already under way, not just prevent it.
    xModuleEnregistrement = [](qint64, const TxPieceVente&) { throw EZov(QStringLiteral("Véhicule déjà vendu.")); };
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    const TxPieceVente avant = p;
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }), u"Véhicule déjà vendu.");
    EXPECT_EQ(NbPieces(), 1);
    // These are the two lines of the first invoice; the refused one leaves none.
    EXPECT_EQ(NbLignes(), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")), nbMouvements);
    EXPECT_EQ(ValeurCompteur("FACCLI"), valeur);
    // The record must lose its id, its number and its line ids as well. Otherwise the retry below
    // would update a row that does not exist.
    EXPECT_EQ(p.Id, 0);
    EXPECT_FALSE(p.Existant);
    EXPECT_TRUE(p.Numero.isEmpty());
    EXPECT_EQ(p.Lignes.first().Id, 0);
    EXPECT_EQ(p.Etat, avant.Etat);

    // The number comes back to the next validation.
    xModuleEnregistrement = nullptr;
    P::EnregistrerValide(p);
    // The failed attempt leaves no gap in the series: the next invoice directly follows the first.
    EXPECT_EQ(Sequence(p.Numero), Sequence(premiere.Numero) + 1);
}

TEST_F(EnregistrementPiece, EnregistrementJointLaTransactionDeLAppelant)
{
    TxPieceVente p = PieceLibre("DEVCLI", FClient);
    EXPECT_THROW(Connexion().DansTransaction([&] {
        P::EnregistrerBrouillon(p);
        // The draft is visible inside the caller's transaction, and it disappears with the
        // exception. A save that committed on its own would leave one document behind.
        EXPECT_EQ(NbPieces(), 1);
        throw EZov(QStringLiteral("abandon"));
    }),
                 EZov);
    EXPECT_EQ(NbPieces(), 0);
}

TEST_F(EnregistrementPiece, CompteurTenuAilleursAttendPuisRefuseEnFrancais)
{
    TxPieceVente premiere = PieceLibre("FACCLI", FClient);
    P::EnregistrerValide(premiere);
    auto autre = AutrePoste();
    // The other workstation holds the series row in an open transaction.
    autre->Executer(QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR WHERE CODE = 'FACCLI'"));

    // Shortens the wait to 200 ms for this test; the value is global, so -1 is put back as soon as
    // the refusal has been caught.
    TxCompteurs::DefinirAttenteNumerotation(200);
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(Refus([&] { P::EnregistrerValide(p); }),
              QStringLiteral("Un autre poste numérote un document de cette série : réessayez."));
    TxCompteurs::DefinirAttenteNumerotation(-1);
    // The lower bound shows that the save really waited for the row, the upper one that it gave up
    // instead of hanging on the lock.
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(NbPieces(), 1);
    EXPECT_EQ(p.Id, 0);
    // Closing the other attachment ends its open transaction and frees the row. The same record
    // then validates, with no number skipped.
    autre->Fermer();

    P::EnregistrerValide(p);
    EXPECT_EQ(Sequence(p.Numero), Sequence(premiere.Numero) + 1);
}

TEST_F(EnregistrementPiece, EncoursRefuseAvantToutEcrit)
{
    // A limit of 5 set to REFUSER, which the invoice is certain to pass.
    Ecrire(QStringLiteral("INSERT INTO TIERS_CLIENT (ID_TIERS, ENCOURS_AUTORISE, ENCOURS_DEPASSE) VALUES (?, 5, 'REFUSER')"),
           {FClient});
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    const QString m = Refus([&] { P::EnregistrerValide(p); });
    // Only the start and the end of the message are compared, which leaves the amounts in between
    // free.
    EXPECT_TRUE(m.startsWith(u"L'encours de ce client passerait à ")) << m.toStdString();
    EXPECT_TRUE(m.endsWith(u" Le réglage de ce client refuse le document.")) << m.toStdString();
    EXPECT_EQ(NbPieces(), 0);
    EXPECT_EQ(ValeurCompteur("FACCLI"), 0);

    // A draft is not controlled.
    EXPECT_GT(P::EnregistrerBrouillon(p), 0);
}

TEST_F(EnregistrementPiece, PlafondDuDossierExemple)
{
    // The update below needs a row to mark as an example; without one the cap would never apply
    // and the test would prove nothing.
    if (Compte(QStringLiteral("SELECT COUNT(*) FROM SOCIETES")) == 0)
        Ecrire(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('EX', 'Exemple')"));
    Ecrire(QStringLiteral("UPDATE SOCIETES SET EXEMPLE = TRUE"));
    Connexion().DansTransaction([&] {
        for (int i = 0; i < 30; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, DATE_PIECE) "
                                                "VALUES (?, 'BROUILLON', CURRENT_DATE)"),
                                 {QString::fromLatin1(i < 29 ? "CDECLI" : "DEVCLI")});
    });
    // 29 orders: the 30th saves, the 31st does not; another kind counts apart.
    TxPieceVente commande = PieceLibre("CDECLI", FClient);
    EXPECT_GT(P::EnregistrerBrouillon(commande), 0);
    // With 30 orders stored, this one would be the 31st. The quote below still saves because its
    // kind has just one document so far.
    TxPieceVente autre = PieceLibre("CDECLI", FClient);
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(autre); }),
              u"Dossier d'exemple : 30 documents de ce type au plus. Créez votre propre dossier pour aller plus loin.");
    EXPECT_FALSE(autre.Existant);
    TxPieceVente devis = PieceLibre("DEVCLI", FClient);
    EXPECT_GT(P::EnregistrerBrouillon(devis), 0);
    // An update is never capped.
    commande.Objet = QStringLiteral("Mise à jour");
    EXPECT_EQ(P::EnregistrerBrouillon(commande), commande.Id);
}

TEST_F(EnregistrementPiece, SuiviRemplacePoseALaMainRefuse)
{
    TxPieceVente p = PieceLibre("DEVCLI", FClient);
    // Lower case and spaces must not get round the rule: the value is normalised before it is
    // compared.
    p.Suivi = QStringLiteral(" remplace ");
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(p); }), u"Le suivi Remplacée se pose par Nouvelle version, pas à la main.");
    EXPECT_EQ(NbPieces(), 0);

    p.Suivi = QStringLiteral("ATTENTE");
    const qint64 id = P::EnregistrerBrouillon(p);
    // Puts the row in the state of a replaced quote, while the record still says ATTENTE. The
    // refusal must therefore come from the stored row and not from the record.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUIVI = 'REMPLACE' WHERE ID_PIECE = ?"), {id});
    // Without the current version the save would stop at the conflict and never reach the rule
    // under test.
    p.VersionLigne = Compte(QStringLiteral("SELECT VERSION_LIGNE FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id});
    EXPECT_EQ(Refus([&] { P::EnregistrerBrouillon(p); }),
              u"Cette version du devis est remplacée par la suivante : elle ne se modifie plus.");
}

TEST_F(EnregistrementPiece, VehiculesEtEcheancesSaisiesPassentParLeursAppuis)
{
    TxPieceVente p = PieceLibre("FACCLI", FClient);
    TxVehiculeDePiece v;
    v.Immatriculation = QStringLiteral("ab-123-cd");
    v.Kilometrage = 52000;
    p.Vehicules << v;
    // The second amount is wrong on purpose: the save replaces the 1 with whatever the net leaves
    // after the first 10.
    p.EcheancesSaisies << TxEcheanceSaisie::De(DateHeure::Depuis(2027, 1, 15), M("10"))
                       << TxEcheanceSaisie::De(DateHeure::Depuis(2027, 2, 15), M("1"));
    const qint64 id = P::EnregistrerBrouillon(p);

    ASSERT_EQ(p.Vehicules.size(), 1);
    EXPECT_GT(p.Vehicules.first().Id, 0);
    // The plate typed in lower case comes back in the record as it was stored.
    EXPECT_EQ(p.Vehicules.first().Immatriculation, u"AB-123-CD");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_VEHICULES WHERE ID_PIECE = ?"), {id}), 1);
    // The last typed instalment takes what the first leaves of the net.
    ASSERT_EQ(p.EcheancesSaisies.size(), 2);
    EXPECT_EQ(p.EcheancesSaisies[1].Montant, p.NetAPayer - M("10"));
    // The typed instalments must add up exactly to the stored net, and the last one absorbs the
    // difference.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT SUM(MONTANT) FROM PIECES_VENTE_ECHEANCES_SAISIES WHERE ID_PIECE = ?"), {id}),
              Valeur(QStringLiteral("SELECT NET_A_PAYER FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}));

    // Without the installed writes the vehicles and typed instalments are refused, not lost.
    P::DefinirAppuisEnregistrementVehicules({});
    TxPieceVente sans = PieceLibre("FACCLI", FClient);
    sans.Vehicules << v;
    EXPECT_TRUE(Refus([&] { P::EnregistrerBrouillon(sans); }).startsWith(u"Les véhicules de ce document"));
    RetirerAppuisPaiements();
    // The vehicles are removed first; their own refusal would otherwise hide the one for the
    // instalments.
    sans.Vehicules.clear();
    sans.EcheancesSaisies = p.EcheancesSaisies;
    EXPECT_TRUE(Refus([&] { P::EnregistrerBrouillon(sans); }).startsWith(u"Les échéances saisies de ce document"));
    EXPECT_EQ(NbPieces(), 1);
}

// Stock articles in a depot of their own, moved by the real save.
class EnregistrementStock : public EnregistrementPiece {
protected:
    void SetUp() override
    {
        EnregistrementPiece::SetUp();
        FDepot = int32_t(Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('D1', 'Magasin', TRUE) "
                                                "RETURNING ID_DEPOT")));
        FArticle = int32_t(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK, "
                                                  "VALORISATION) VALUES ('ART1', 'Filtre', 'UNITE', TRUE, 'PAMP') "
                                                  "RETURNING ID_ARTICLE")));
    }
    // Brings goods in without any document, through a movement of direction 1 dated 1 December
    // 2026. It counts in MOUVEMENTS_STOCK, so a test counting the whole table must allow for it.
    void Entrer(double quantite)
    {
        TxAppelMouvement a;
        a.IdArticle = FArticle;
        a.IdDepot = FDepot;
        a.Sens = 1;
        a.TypeMvt = QStringLiteral("ENTREE");
        a.Motif = QStringLiteral("ENTREE");
        a.DateMvt = DateHeure::Depuis(2026, 12, 1, 9);
        a.Quantite = quantite;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(a); });
    }
    // Starts from a document without lines and adds exactly one. With an origin, both the line and
    // the header are linked to it; the lookup reads the sales lines, so the origin must be a
    // stored sales line.
    TxPieceVente Piece(const char* type, double quantite, const TxLigneVente* origine = nullptr)
    {
        TxPieceVente p = PieceLibre(type, FClient, 0);
        p.IdDepot = FDepot;
        TxLigneVente l;
        l.IdArticle = FArticle;
        l.Reference = QStringLiteral("ART1");
        l.Libelle = QStringLiteral("Filtre");
        l.Quantite = quantite;
        l.PrixUnitaireHt = M("8.00");
        if (origine) {
            l.IdLigneOrigine = origine->Id;
            l.IdPieceOrigine = Connexion().ScalaireInt64(
                QStringLiteral("SELECT ID_PIECE FROM PIECES_VENTE_LIGNES WHERE ID_LIGNE = ?"), {origine->Id});
            p.IdPieceOrigine = l.IdPieceOrigine;
        }
        p.Lignes << l;
        return p;
    }
    // Only live movements are counted, so the figure falls to 0 once a document has been undone.
    static int NbMouvements(qint64 idPiece)
    {
        return Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND ETAT = 'VALIDE'"),
                      {idPiece});
    }
    // The fallback of -1 keeps a missing result apart from a true balance of 0.
    double Reliquat() const
    {
        return Connexion().ScalaireReel(QStringLiteral("SELECT SUM(RELIQUAT_CLIENT) FROM STOCK WHERE ID_ARTICLE = ?"),
                                        {FArticle}, -1);
    }
    int32_t FDepot = 0;
    int32_t FArticle = 0;
};

TEST_F(EnregistrementStock, StockRefuseApresLeNumeroRendLeNumero)
{
    Entrer(2);
    // One more than the 2 in stock. The stock is touched only after the number has been drawn, so
    // this refusal has to give the number back.
    TxPieceVente bl = Piece("BLCLI", 3);
    const QString m = Refus([&] { P::EnregistrerValide(bl); });
    EXPECT_TRUE(m.startsWith(u"ART1 : 3 à sortir du dépôt D1, qui n'en a que 2. Le dossier n'autorise pas le stock négatif"))
        << m.toStdString();
    EXPECT_EQ(NbPieces(), 0);
    EXPECT_EQ(NbLignes(), 0);
    // The one movement left is the entry made at the start of the test.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK")), 1);
    EXPECT_EQ(ValeurCompteur("BLCLI"), 0);
    EXPECT_FALSE(bl.Existant);

    // The stock rises to 7, so the same record now passes. It gets number 1, as if the first
    // attempt had never happened.
    Entrer(5);
    const qint64 id = P::EnregistrerValide(bl);
    EXPECT_EQ(Sequence(bl.Numero), 1);
    EXPECT_EQ(NbMouvements(id), 1);
}

TEST_F(EnregistrementStock, CommandeLivraisonPuisFacture)
{
    Entrer(20);
    TxPieceVente commande = Piece("CDECLI", 10);
    const qint64 idCommande = P::EnregistrerValide(commande);
    EXPECT_DOUBLE_EQ(Reliquat(), 10);

    // The save filled in the id of the order line, which is what the delivery line points to.
    TxPieceVente bl = Piece("BLCLI", 4, &commande.Lignes[0]);
    const qint64 idBl = P::EnregistrerValide(bl);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT SENS, QUANTITE, UNITE_SAISIE, MOTIF, MAJ_RELIQUAT FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"));
    q->Lier(0, idBl);
    ASSERT_TRUE(q->Ouvrir());
    // A delivery takes goods out, hence -1, and its movement is flagged to lower what the customer
    // is still owed.
    EXPECT_EQ(q->Champ(0).Entier(), -1);
    EXPECT_DOUBLE_EQ(q->Champ(1).Double(), 4);
    EXPECT_EQ(Rogner(q->Champ(2).Texte()), u"VENTE");
    EXPECT_EQ(Rogner(q->Champ(3).Texte()), u"LIVRAISON");
    EXPECT_TRUE(q->Champ(4).Booleen(false));
    // One line must give exactly one movement.
    EXPECT_FALSE(q->Suivant());
    q.reset();
    // 10 ordered less 4 delivered leaves 6 reserved.
    EXPECT_DOUBLE_EQ(Reliquat(), 6);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {idCommande}), u"TRANSFORME");
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_TRANSFORMEE FROM PIECES_VENTE_LIGNES "
                                                             "WHERE ID_LIGNE = ?"),
                                              {commande.Lignes[0].Id}),
                     4);

    TxPieceVente facture = Piece("FACCLI", 4, &bl.Lignes[0]);
    const qint64 idFacture = P::EnregistrerValide(facture);
    // The goods left with the delivery note, so its invoice moves nothing. It freezes the note
    // instead, with a date and no validator.
    EXPECT_EQ(NbMouvements(idFacture), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE ID_PIECE = ? AND VALIDEE_LE IS NOT NULL "
                                    "AND ID_VALIDEE_PAR IS NULL"),
                     {idBl}),
              1);
    // An invoice without an origin has no note to rely on, so it takes the goods out itself under
    // a motive of its own.
    TxPieceVente directe = Piece("FACCLI", 1);
    const qint64 idDirecte = P::EnregistrerValide(directe);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT MOTIF FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"), {idDirecte}),
              u"FACTURE_DIRECTE");
}

TEST_F(EnregistrementStock, BonProvisoireEnregistreDeNouveauRefaitSesMouvements)
{
    Entrer(20);
    TxPieceVente bl = Piece("BLCLI", 3);
    TxLigneVente seconde = bl.Lignes[0];
    seconde.Quantite = 2;
    bl.Lignes << seconde;
    const qint64 id = P::EnregistrerValide(bl);
    ASSERT_EQ(NbMouvements(id), 2);

    bl.Lignes[0].Quantite = 5;
    bl.Lignes.removeLast();
    // The draft function on a validated note keeps it validated, but undoes the movements of the
    // stored lines and makes new ones for the current lines.
    P::EnregistrerBrouillon(bl);
    EXPECT_EQ(bl.Etat, u"VALIDE");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? AND ETAT = 'ANNULE' "
                                    "AND MOTIF_ANNULATION = ?"),
                     {id, QStringLiteral("Bon de livraison ") + bl.Numero + QStringLiteral(" modifié")}),
              2);
    // One line is left, so there is one live movement; the two from before remain as cancelled,
    // with the document's number in the motive.
    ASSERT_EQ(NbMouvements(id), 1);
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ? "
                                                             "AND ETAT = 'VALIDE'"),
                                              {id}),
                     5);
    // 20 - 5 = 15. Had the first 3 + 2 not been given back, 10 would be left.
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT SUM(STOCK_PHYSIQUE) FROM STOCK WHERE ID_ARTICLE = ?"),
                                              {FArticle}),
                     15);
}

TEST_F(EnregistrementStock, CommandeValideeEnregistreeDeNouveauDeplaceSesReliquats)
{
    TxPieceVente commande = Piece("CDECLI", 10);
    TxLigneVente seconde = commande.Lignes[0];
    seconde.Quantite = 4;
    commande.Lignes << seconde;
    P::EnregistrerValide(commande);
    // Two lines of the same article add up in the balance: 10 + 4.
    EXPECT_DOUBLE_EQ(Reliquat(), 14);
    int effets = 0;
    // Installed after the validation, so it counts only the second save. The single call expected
    // below shows that undoing the old effects does not call it.
    xModuleEffets = [&](qint64, const TxPieceVente&) { ++effets; };

    commande.Lignes[0].Quantite = 6;
    commande.Lignes.removeLast();
    P::EnregistrerBrouillon(commande);
    // The old 14 is taken off before the new 6 is added; adding alone would give 20.
    EXPECT_DOUBLE_EQ(Reliquat(), 6);
    EXPECT_EQ(effets, 1);
}

TEST_F(EnregistrementStock, AchatsEnCartonsEtPrixAchatALaReception)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN', 'FOURNISSEUR')"));
    const int32_t fournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'FOURN'"));
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {fournisseur});
    // One purchase unit holds 12 stock units: the supplier's documents count cartons while the
    // stock counts pieces.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, EQUIV_STOCKAGE_ACHAT) VALUES (?, ?, 12)"),
           {FArticle, fournisseur});
    TxPreferences::Ecrire(QStringLiteral("ACHATS.MAJ_PRIX_ACHAT"), QStringLiteral("RECEPTION"));
    auto achat = [&](const char* type, double quantite, const char* prix) {
        TxPieceVente p = Piece(type, quantite);
        p.IdTiers = fournisseur;
        p.Lignes[0].PrixUnitaireHt = M(prix);
        p.Lignes[0].Remise = 10;
        return p;
    };

    TxPieceVente facture = achat("FACFOU", 2, "30.00");
    const qint64 id = P::EnregistrerValide(facture);
    // Ids of purchase documents and lines start at this value, which keeps them apart from sales
    // ids in tables that refer to both, such as the stock movements.
    EXPECT_GE(id, 1000000000000LL);
    EXPECT_GE(facture.Lignes[0].Id, 1000000000000LL);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE ID_PIECE = ? AND ETAT = 'VALIDE'"), {id}), 1);
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT SENS, QUANTITE, UNITE_SAISIE, VALORISATION, MOTIF FROM MOUVEMENTS_STOCK WHERE ID_DOC_SOURCE = ?"));
    q->Lier(0, id);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(QStringLiteral("SENS")).Entier(), 1);
    // 2 cartons of 12 give 24 pieces, and the movement is recorded in the stock unit.
    EXPECT_DOUBLE_EQ(q->Champ(QStringLiteral("QUANTITE")).Double(), 24);
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("UNITE_SAISIE")).Texte()), u"STOCK");
    // 30.00 less 10 % is 27.00 a carton; divided by 12, each piece is valued at 2.25.
    EXPECT_EQ(q->Champ(QStringLiteral("VALORISATION")).Devise(), M("2.2500"));
    EXPECT_EQ(Rogner(q->Champ(QStringLiteral("MOTIF")).Texte()), u"RECEPTION");
    q.reset();

    TxPieceVente bon = achat("BRFOU", 10, "5.00");
    P::EnregistrerValide(bon);
    // The supplier price stays per purchase unit: 5.00 less 10 % is 4.50, with no division by 12.
    EXPECT_EQ(Valeur(QStringLiteral("SELECT PRIX_ACHAT FROM ARTICLES_FOURNISSEURS WHERE ID_ARTICLE = ? AND ID_TIERS = ?"),
                     {FArticle, fournisseur}),
              u"4.5000");
}

TEST_F(EnregistrementStock, AnnulationParLeSuiviRendCeQuiAEtePris)
{
    Entrer(20);
    TxPieceVente commande = Piece("CDECLI", 10);
    const qint64 idCommande = P::EnregistrerValide(commande);
    TxPieceVente bl = Piece("BLCLI", 4, &commande.Lignes[0]);
    const qint64 idBl = P::EnregistrerValide(bl);
    ASSERT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {idCommande}), u"TRANSFORME");

    // Cancelling goes through an ordinary save with a new follow-up. It gives back the movement,
    // the 4 taken from the order and the order's state.
    bl.Suivi = QStringLiteral("ANNULE");
    P::EnregistrerBrouillon(bl);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT ETAT FROM PIECES_VENTE WHERE ID_PIECE = ?"), {idCommande}), u"VALIDE");
    EXPECT_DOUBLE_EQ(Connexion().ScalaireReel(QStringLiteral("SELECT QUANTITE_TRANSFORMEE FROM PIECES_VENTE_LIGNES "
                                                             "WHERE ID_LIGNE = ?"),
                                              {commande.Lignes[0].Id}),
                     0);
    EXPECT_EQ(NbMouvements(idBl), 0);
    // The 4 delivered are owed again: 6 + 4 = 10.
    EXPECT_DOUBLE_EQ(Reliquat(), 10);

    // A validated invoice does not cancel; a cancelled document stays so.
    TxPieceVente facture = Piece("FACCLI", 1);
    P::EnregistrerValide(facture);
    facture.Suivi = QStringLiteral("ANNULE");
    // Only the end of the message is compared.
    EXPECT_TRUE(Refus([&] { P::EnregistrerBrouillon(facture); }).endsWith(u"(D33)."));
    bl.Suivi = QStringLiteral("ATTENTE");
    // Refus gives this marker when nothing was thrown, so the line asks for some refusal without
    // fixing its text.
    EXPECT_FALSE(Refus([&] { P::EnregistrerBrouillon(bl); }) == u"<rien>");
}

// Against the server: the other workstation is a process of its own.
class EnregistrementAutreProcessus : public TestBase {
protected:
    void SetUp() override
    {
        TestBase::SetUp();
        // A skip declared in the base SetUp only leaves that function. Without this test the
        // inserts would run with no database prepared.
        if (IsSkipped())
            return;
        TxPiecesVente::InstallerAppuisTotaux();
        Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
        FClient = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"));
    }
    void TearDown() override
    {
        TxPiecesVente::DefinirAppuisTotaux({});
        TestBase::TearDown();
    }
    int32_t FClient = 0;
};

TEST_P(EnregistrementAutreProcessus, BrouillonChangeParUnAutrePoste)
{
    TxPieceVente p = PieceLibre("CDECLI", FClient);
    const qint64 id = P::EnregistrerBrouillon(p);
    // Opens the same database by its path from a second process, which shares neither memory nor
    // hooks with this one.
    PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    const int n = autre.Ouvrir();
    // The answer must confirm the update before the save is tried; if it had failed, there would
    // be no conflict to find.
    ASSERT_EQ(autre.Sql(n, QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Atelier' WHERE ID_PIECE = %1").arg(id)), u"OK 1");

    p.Objet = QStringLiteral("Bureau");
    // As with two attachments, the missing line would show if the refused save had already
    // rewritten the lines.
    p.Lignes.removeFirst();
    EXPECT_EQ(Refus<EZovConflitMaj>([&] { P::EnregistrerBrouillon(p); }), Conflit);
    EXPECT_EQ(Valeur(QStringLiteral("SELECT OBJET FROM PIECES_VENTE WHERE ID_PIECE = ?"), {id}), u"Atelier");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?"), {id}), 2);
}

// The suite runs for the server mode alone, since its tests need a database that two processes can
// open at once.
INSTANTIATE_TEST_SUITE_P(Serveur, EnregistrementAutreProcessus, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
