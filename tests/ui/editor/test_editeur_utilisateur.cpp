// The owner of a document in the editor and its reassignment (also against
// a change made by another attachment), and the named column layouts of the
// lines sheet in the per-user settings.
#include "data/documents/ChargementPiece.h"
#include "tests/support/CompteDeSession.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/forms/Feuille.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

using namespace zov;
using namespace zov::test;

namespace {

// Three users (Dora deactivated), Alix signed in as administrator, the
// input boxes filled from FNoms and the data-changed hook recorded.
class DossierProprietaire : protected DossierEditeur {
protected:
    int32_t FAlix = 0, FBruno = 0, FDora = 0;
    QStringList FNoms; // typed into the next input boxes
    QStringList FChangees;

    void PreparerUtilisateurs()
    {
        auto creer = [](const char* code, const char* nom, bool actif) {
            // The id is given by the database, so it is read back by code after the insert; 0
            // would mean that the row was not found.
            EcrireSql(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM, ACTIF) VALUES (?, ?, ?)"),
                      {QLatin1String(code), QLatin1String(nom), actif});
            return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM UTILISATEURS WHERE CODE = ?"),
                                              {QLatin1String(code)}, 0);
        };
        FAlix = creer("ALIX", "Alix", true);
        FBruno = creer("BRUNO", "Bruno", true);
        FDora = creer("DORA", "Dora", false);
        // Comes after the inserts because the session needs Alix's id, which does not exist
        // before.
        SessionAvec(true, {}, FAlix);
        // Reassigning reads the account again: it is the administrator the session says.
        AlignerCompteSurSession();
        // Wraps the handler already in place: the first input field of a box receives the next
        // name, then the earlier handler presses the button. A box without a field, or shown when
        // FNoms is empty, goes through unchanged.
        auto base = SurMontrerModal;
        SurMontrerModal = [this, base](QDialog* d) {
            const QList<TZov_Champ*> champs = d->findChildren<TZov_Champ*>();
            if (!champs.isEmpty() && !FNoms.isEmpty())
                champs.first()->SetTexte(FNoms.takeFirst());
            return base(d);
        };
        SurDonneesChangees = [this](const QString& cle) { FChangees << cle; };
    }
    qint64 DevisDe(int32_t proprietaire)
    {
        TxPieceVente p = PourClient("DEVCLI");
        p.Lignes = {Ligne("A", 1, "10")};
        const qint64 id = Brouillon(p);
        // The owner is written straight into the table after the save. That allows any owner, even
        // a deactivated one, whoever is signed in.
        EcrireSql(QStringLiteral("UPDATE PIECES_VENTE SET ID_UTILISATEUR = ? WHERE ID_PIECE = ?"), {proprietaire, id});
        return id;
    }
    static int32_t ProprietaireStocke(qint64 id)
    {
        // Reads the database and not the editor, so a test can tell a change that was stored from
        // one that is just displayed. -1 stands for a missing document and cannot be taken for a
        // user.
        return Connexion().ScalaireEntier(QStringLiteral("SELECT ID_UTILISATEUR FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                          {id}, -1);
    }
    TxVueFicheDevis* OuvrirDevis(qint64 id) { return Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QString::number(id)); }
    static QStringList Libelles(TZov_ListeDeroulante* l)
    {
        QStringList r;
        for (int i = 0; i < l->NbElements(); ++i)
            r << l->Element(i).Libelle;
        return r;
    }
};

class Proprietaire : public ::testing::Test, protected DossierProprietaire {
protected:
    void SetUp() override
    {
        // The dossier must exist before users can be inserted and the session opened on one of
        // them.
        Preparer(ModeBase::Embarque);
        PreparerUtilisateurs();
    }
    void TearDown() override
    {
        // The editor's window goes before the dossier it works on is closed.
        FFenetre.reset();
        Finir();
    }
};

// The same on the server of the test run, when there is one.
class ProprietaireDeuxPostes : public ::testing::TestWithParam<ModeBase>, protected DossierProprietaire {
protected:
    void SetUp() override
    {
        // Without a server the test counts as skipped and not as failed; nothing has been prepared
        // at that point.
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        Preparer(GetParam());
        PreparerUtilisateurs();
    }
    void TearDown() override
    {
        FFenetre.reset();
        // TearDown also runs after a skip, when no base was opened, and there is then nothing to
        // finish.
        if (FBase)
            Finir();
    }
};

TEST_F(Proprietaire, UnProprietaireDesactiveResteListe)
{
    TxVueFicheDevis* f = OuvrirDevis(DevisDe(FDora));
    // Dora can no longer be chosen in general, but she is added to the list for her own document.
    // Without that entry the field could not show the owner and might suggest someone else.
    EXPECT_EQ(f->LsUtilisateur->DonneeCourante(), FDora);
    EXPECT_EQ(f->LsUtilisateur->Libelle(), QStringLiteral("Dora"));
    EXPECT_TRUE(Libelles(f->LsUtilisateur).contains(QStringLiteral("Bruno")));
    EXPECT_FALSE(f->LsUtilisateur->LectureSeule());
    EXPECT_EQ(f->LsUtilisateur->Message(), QStringLiteral("Le choisir réaffecte le document aussitôt"));
    // The first editor is closed before the second document is opened, so the list read next is
    // that of a form built afresh.
    FFenetre.reset();
    // Another document: the inactive user is not offered.
    TxVueFicheDevis* g = OuvrirDevis(DevisDe(FAlix));
    EXPECT_FALSE(Libelles(g->LsUtilisateur).contains(QStringLiteral("Dora")));
}

TEST_F(Proprietaire, LectureSeuleSelonLeRoleEtLeDocument)
{
    const qint64 id = DevisDe(FAlix);
    SessionAvec(false, {}, FAlix);
    TxVueFicheDevis* f = OuvrirDevis(id);
    EXPECT_EQ(f->LsUtilisateur->DonneeCourante(), FAlix);
    // The owner is still shown to a user who is not an administrator, but cannot be changed, not
    // even by the owner of the document. The hint under the field says who can.
    EXPECT_TRUE(f->LsUtilisateur->LectureSeule());
    EXPECT_EQ(f->LsUtilisateur->Message(), QStringLiteral("Un administrateur peut le réaffecter"));
    FFenetre.reset();
    SessionAvec(true, {}, FAlix);
    // "NOUVEAU:" opens a document with no stored row. Reassignment writes to the row at once, so
    // even an administrator has to save first.
    TxVueFicheDevis* n = Ouvrir(QStringLiteral("VENTES.DEVIS.FICHE"), QStringLiteral("NOUVEAU:"));
    EXPECT_EQ(n->LsUtilisateur->DonneeCourante(), FAlix);
    EXPECT_TRUE(n->LsUtilisateur->LectureSeule());
    EXPECT_EQ(n->LsUtilisateur->Message(), QStringLiteral("Se réaffecte une fois le document enregistré"));
}

TEST_F(Proprietaire, ReaffecterPuisEnregistrerSansConflit)
{
    const qint64 id = DevisDe(FAlix);
    TxVueFicheDevis* f = OuvrirDevis(id);
    // Non: nothing written, the owner comes back.
    FReponses = {QStringLiteral("Non")};
    // ChoisirCode returns true although the answer is "Non": it reports that the entry was found
    // and selected, not that the document changed hands.
    ASSERT_TRUE(f->LsUtilisateur->ChoisirCode(QString::number(FBruno)));
    EXPECT_TRUE(Vu(QStringLiteral("Réaffecter ce document à Bruno ? Les listes le montreront à son nom ; si ses droits se "
                                  "limitent à ses propres documents, c'est lui qui pourra le modifier.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(ProprietaireStocke(id), FAlix);
    EXPECT_EQ(f->LsUtilisateur->DonneeCourante(), FAlix);
    // Putting the former owner back in the list must not mark the document as changed.
    EXPECT_FALSE(f->Modifiee());
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->LsUtilisateur->ChoisirCode(QString::number(FBruno)));
    EXPECT_EQ(ProprietaireStocke(id), FBruno);
    // The document held in memory follows the stored one, id and name together, or the next save
    // could bring the old owner back.
    EXPECT_EQ(f->Piece().IdUtilisateur, FBruno);
    EXPECT_EQ(f->Piece().NomUtilisateur, QStringLiteral("Bruno"));
    EXPECT_EQ(f->LsUtilisateur->DonneeCourante(), FBruno);
    EXPECT_FALSE(f->Modifiee());
    // A single announcement for the two attempts: the one answered "Non" sent none.
    EXPECT_EQ(FChangees, QStringList{QStringLiteral("VENTES.DEVIS.FICHE")});
    // The save that follows is not taken for another workstation's.
    FMessages.clear();
    f->ChObjet->SetTexte(QStringLiteral("Après réaffectation"));
    // Reassigning has just changed the row from within this editor. If the editor kept its earlier
    // idea of the stored document, this save would be refused as a conflict with itself.
    EXPECT_TRUE(f->GarderEnBrouillon()) << FMessages.join(QStringLiteral(" / ")).toStdString();
    const TxPieceVente relue = TxPiecesVente::Charger(id);
    EXPECT_EQ(relue.Objet, QStringLiteral("Après réaffectation"));
    EXPECT_EQ(relue.IdUtilisateur, FBruno);
}

TEST_P(ProprietaireDeuxPostes, UnAutrePosteAChangeLeDocument)
{
    const qint64 id = DevisDe(FAlix);
    // The document is loaded before the other attachment writes, so the editor holds an outdated
    // state when the reassignment starts.
    TxVueFicheDevis* f = OuvrirDevis(id);
    f->ChObjet->SetTexte(QStringLiteral("Mes modifications"));
    ASSERT_TRUE(f->Modifiee());
    auto autre = AutrePoste();
    autre->DansTransaction([&] {
        // The other workstation changes the subject and leaves the owner alone: any change to the
        // document must stop the reassignment, not just a change of owner.
        autre->Executer(QStringLiteral("UPDATE PIECES_VENTE SET OBJET = 'Autre poste' WHERE ID_PIECE = ?"), {id});
    });
    FReponses = {QStringLiteral("Oui")};
    ASSERT_TRUE(f->LsUtilisateur->ChoisirCode(QString::number(FBruno)));
    EXPECT_TRUE(Vu(QStringLiteral("ce document a été modifié sur un autre poste : rechargez-le avant de le réaffecter.")))
        << FMessages.join(QStringLiteral(" / ")).toStdString();
    // The refusal writes nothing: the owner is unchanged and the other workstation's subject is
    // still there.
    EXPECT_EQ(ProprietaireStocke(id), FAlix);
    EXPECT_EQ(TxPiecesVente::Charger(id).Objet, QStringLiteral("Autre poste"));
    EXPECT_EQ(f->Piece().IdUtilisateur, FAlix);
    EXPECT_EQ(f->LsUtilisateur->DonneeCourante(), FAlix);
    EXPECT_TRUE(f->Modifiee());
    // The form is not reloaded on its own, so the text typed here survives and the user decides
    // when to give it up.
    EXPECT_EQ(f->ChObjet->Texte(), QStringLiteral("Mes modifications"));
}

// One instantiation per mode gives the test names a different prefix, so either mode can be
// selected by filter.
INSTANTIATE_TEST_SUITE_P(Embarque, ProprietaireDeuxPostes, ::testing::Values(ModeBase::Embarque), NomDuMode);
INSTANTIATE_TEST_SUITE_P(Serveur, ProprietaireDeuxPostes, ::testing::Values(ModeBase::Serveur), NomDuMode);

// ----- Column layouts ------------------------------------------------------------------

QString Reglage(const QString& cle) { return TxConnexion::LireReglage(QStringLiteral("Feuilles"), cle); }

TEST_F(Proprietaire, DispositionsNommees)
{
    TxVueFicheDevis* f = OuvrirDevis(DevisDe(FAlix));
    TZov_Feuille* s = f->FeLignes;
    EXPECT_EQ(s->Dispositions(), QStringList{QStringLiteral("Standard")});
    const int poids = s->IndexColonne(QStringLiteral("POIDS"));
    ASSERT_GE(poids, 0);
    // The weight column starts hidden, which makes it a usable marker: whether a layout shows it
    // tells which arrangement was saved.
    ASSERT_TRUE(s->Colonnes()[poids].Cachee);
    auto enregistrer = [&](const QString& nom) {
        // Prepares both halves of the dialogue, the name to type and the button to press, before
        // raising the sheet's event as its menu would.
        FNoms = {nom};
        FReponses = {QStringLiteral("Valider")};
        s->OnDisposition(s, adEnregistrer, QString());
    };
    enregistrer(QStringLiteral("Atelier"));
    // Shown after "Atelier" is saved and before the next two, so "Atelier" is stored without the
    // weight, "Comptoir" and "Bureau" with it.
    s->MontrerColonne(poids, true);
    enregistrer(QStringLiteral("Comptoir"));
    enregistrer(QStringLiteral("Bureau"));
    EXPECT_EQ(s->Dispositions(), (QStringList{QStringLiteral("Standard"), QStringLiteral("Atelier"),
                                              QStringLiteral("Comptoir"), QStringLiteral("Bureau")}));
    // An existing name in another case replaces it in place.
    s->MontrerColonne(poids, false);
    enregistrer(QStringLiteral("COMPTOIR"));
    // The count covers the saved layouts and leaves out "Standard". It stays at 3 because COMPTOIR
    // was recognised as slot 2, which also keeps its first spelling.
    EXPECT_EQ(f->NbDispositions(), 3);
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.DISPO.2.NOM")), QStringLiteral("Comptoir"));
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.DISPO.2.VISIBLES")), s->ColonnesVisibles());
    // "Standard" is never saved over.
    FMessages.clear();
    // The reserved name is recognised in lower case too; otherwise a second entry almost identical
    // to the fixed one could appear.
    enregistrer(QStringLiteral("standard"));
    EXPECT_TRUE(Vu(QStringLiteral("« Standard » est figée : choisissez un autre nom.")));
    EXPECT_EQ(f->NbDispositions(), 3);
    // Applying one shows its columns and makes it the current arrangement.
    EXPECT_TRUE(Reglage(QStringLiteral("DEVIS.DISPO.3.VISIBLES")).contains(QStringLiteral("POIDS")));
    // Chosen in lower case and found all the same. The weight was hidden just before, so its
    // return proves that the layout was applied.
    s->OnDisposition(s, adChoisir, QStringLiteral("bureau"));
    EXPECT_FALSE(s->Colonnes()[poids].Cachee);
    // DEVIS.VISIBLES holds the current arrangement, apart from the numbered slots, and must match
    // what the sheet shows.
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.VISIBLES")), s->ColonnesVisibles());
    s->OnDisposition(s, adChoisir, QStringLiteral("Standard"));
    EXPECT_TRUE(s->Colonnes()[poids].Cachee);
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.VISIBLES")), s->ColonnesVisibles());
    // Kept for comparison: once the first layout is deleted, this exact content must be found in
    // slot 2.
    const QString bureau = Reglage(QStringLiteral("DEVIS.DISPO.3.VISIBLES"));
    // Deleting the first of three.
    FReponses = {QStringLiteral("Oui")};
    s->OnDisposition(s, adSupprimer, QStringLiteral("Atelier"));
    EXPECT_TRUE(Vu(QStringLiteral("Supprimer la disposition « Atelier » ?")));
    EXPECT_EQ(f->NbDispositions(), 2);
    // Slots stay numbered from 1 without a gap. Deleting slot 1 moves "Comptoir" from 2 to 1 and
    // "Bureau" from 3 to 2, contents included.
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.DISPO.1.NOM")), QStringLiteral("Comptoir"));
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.DISPO.2.NOM")), QStringLiteral("Bureau"));
    EXPECT_EQ(Reglage(QStringLiteral("DEVIS.DISPO.2.VISIBLES")), bureau);
    // The slot freed at the end is emptied in its four parts, or a layout saved there later could
    // pick up remains of the old one.
    for (const char* partie : {"NOM", "VISIBLES", "ORDRE", "LARGEURS"})
        EXPECT_TRUE(Reglage(QStringLiteral("DEVIS.DISPO.3.") + QLatin1String(partie)).isEmpty()) << partie;
    EXPECT_EQ(s->Dispositions(), (QStringList{QStringLiteral("Standard"), QStringLiteral("Comptoir"), QStringLiteral("Bureau")}));
    // Purchase documents keep their own.
    FFenetre.reset();
    TxVueFicheDevis* a = Ouvrir(QStringLiteral("ACHATS.COMMANDES.FICHE"), QStringLiteral("NOUVEAU:"));
    EXPECT_EQ(a->FeLignes->Dispositions(), QStringList{QStringLiteral("Standard")});
    EXPECT_EQ(a->NbDispositions(), 0);
}

TEST_F(Proprietaire, ColonnesDAchatJamaisMontreesSansLeDroit)
{
    // Created while the administrator is still signed in; the session is restricted further down.
    const qint64 id = DevisDe(FAlix);
    // The settings are written directly, which gives a layout naming purchase columns without
    // going through the sheet, as if it had been saved when the user could see them.
    TxConnexion::EcrireReglage(QStringLiteral("Feuilles"), QStringLiteral("DEVIS.DISPOSITIONS"), QStringLiteral("1"));
    TxConnexion::EcrireReglage(QStringLiteral("Feuilles"), QStringLiteral("DEVIS.DISPO.1.NOM"), QStringLiteral("Marges"));
    TxConnexion::EcrireReglage(QStringLiteral("Feuilles"), QStringLiteral("DEVIS.DISPO.1.VISIBLES"),
                               QStringLiteral("ACHAT;MARGE;POIDS"));
    SessionAvec(false, {}, FAlix, false);
    TxVueFicheDevis* f = OuvrirDevis(id);
    TZov_Feuille* s = f->FeLignes;
    s->OnDisposition(s, adChoisir, QStringLiteral("Marges"));
    // The columns must stay hidden in the sheet and also be kept out of the current arrangement,
    // or the next opening would read them back from the settings.
    for (const char* cle : {"ACHAT", "MARGE"}) {
        EXPECT_TRUE(s->Colonnes()[s->IndexColonne(QLatin1String(cle))].Cachee) << cle;
        EXPECT_FALSE(Reglage(QStringLiteral("DEVIS.VISIBLES")).contains(QLatin1String(cle))) << cle;
    }
    // The rest of the layout still applies: the forbidden columns are dropped one by one, and the
    // layout is not refused as a whole.
    EXPECT_FALSE(s->Colonnes()[s->IndexColonne(QStringLiteral("POIDS"))].Cachee);
}

} // namespace
