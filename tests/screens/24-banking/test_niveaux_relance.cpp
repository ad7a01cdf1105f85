// The dunning-level list and form through their widgets: the proposed
// level, the delay hint, the template kept when gone, the deletion refused
// while instalments carry the level, the letter's trailing lines dropped.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/lists/Source.h"
#include "screens/24-banking/NiveauxRelance.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"

#include <QLineEdit>

using namespace zov;
using namespace zov::test;

namespace {

// Opens the level form and list on a table emptied before each test, so the numbers proposed
// depend only on what the test stores. Values are set through the form's widgets, saved with
// Enregistrer, then read back by SQL to separate what is shown from what is kept. Where a refusal
// is expected, a TxBoitesBanque is created just before the call so that it can capture the
// message.
class EcranNiveaux : public EcranBanque {
protected:
    void SetUp() override
    {
        EcranBanque::SetUp();
        // Instalments and reminders let go of their levels before the levels are deleted, so no
        // test starts with a level still carried.
        Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET NIVEAU_RELANCE = 0"));
        Ecrire(QStringLiteral("DELETE FROM RELANCES_CLIENTS"));
        Ecrire(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
    }
    // Stores an active level directly, without the form and its checks, with a delay of 10 days.
    static void Niveau(int n, int modele = 0)
    {
        Ecrire(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI, MODELE, ACTIF) VALUES (?, ?, 10, ?, TRUE)"),
               {n, QStringLiteral("Relance %1").arg(n), modele});
    }
};

TEST_F(EcranNiveaux, NouveauNiveauEtIndication)
{
    // Without a key, the form opens on a new record; with one, as in the next test, it loads the
    // stored level.
    auto* f = Fiche<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"));
    ASSERT_NE(f, nullptr);
    // On an empty table the first number proposed is 1. Level 1 counts its delay from the due
    // date, and a later level from the previous reminder.
    EXPECT_EQ(f->NbNiveau()->Valeur(), 1);
    EXPECT_EQ(f->NbDelai()->Valeur(), 15);
    EXPECT_TRUE(f->CbActif()->Coche());
    EXPECT_EQ(f->NbDelai()->Message(), QStringLiteral("Après l'échéance"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("15 jours après l'échéance"));
    // Typed as the keyboard does: the hint and the subtitle follow at once.
    f->NbNiveau()->Edit()->selectAll();
    // The selected text is replaced by the typed digit, so the field holds 2 and not 12.
    Taper(f->NbNiveau()->Edit(), QStringLiteral("2"));
    EXPECT_EQ(f->NbDelai()->Message(), QStringLiteral("Après la relance précédente"));
    EXPECT_EQ(f->Bandeau()->SousTitre(), QStringLiteral("15 jours après la relance précédente"));
    f->NbNiveau()->SetValeur(1);
    f->ChLibelle()->SetTexte(QStringLiteral("Premier rappel"));
    // The letter keeps its leading spaces and inner line break. The lines after the last sentence
    // are dropped, including the one made only of spaces.
    f->MmLettre()->SetTexte(QStringLiteral("  Madame, Monsieur,\r\nVotre facture reste due.\r\n\r\n  \r\n"));
    ASSERT_TRUE(f->Enregistrer());
    // Once stored, the number identifies the level and can no longer be edited.
    EXPECT_TRUE(f->NbNiveau()->LectureSeule());
    EXPECT_EQ(Texte(QStringLiteral("SELECT TEXTE_LETTRE FROM NIVEAUX_RELANCE WHERE NIVEAU = 1")),
              QStringLiteral("  Madame, Monsieur,\r\nVotre facture reste due."));
    EXPECT_EQ(f->Bandeau()->Titre(), QStringLiteral("1  -  Premier rappel"));

    // A new level on a stored number is refused with its number.
    f = Fiche<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"));
    // With level 1 stored, 2 is proposed; the test sets it back to 1 to force the duplicate.
    EXPECT_EQ(f->NbNiveau()->Valeur(), 2);
    f->NbNiveau()->SetValeur(1);
    f->ChLibelle()->SetTexte(QStringLiteral("Doublon"));
    TxBoitesBanque boites;
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_TRUE(boites.Derniere().contains(QStringLiteral("le niveau 1 existe déjà."))) << boites.Derniere().toStdString();
}

TEST_F(EcranNiveaux, ModeleAbsentGardeEtSuppressionRefusee)
{
    // Template 3 does not exist in this database, yet the level refers to it.
    Niveau(1, 3);
    auto* f = Fiche<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"), QStringLiteral("1"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->LsModele()->Valeur(), QStringLiteral("3"));
    EXPECT_EQ(f->LsModele()->Libelle(), QStringLiteral("3 (absent du dossier)"));
    EXPECT_EQ(f->LsModele()->Element(0).Libelle, QStringLiteral("Le premier du type Relance"));
    // Changing another field makes the save a real one, which shows that the unknown template
    // number is written back as 3 and not reset.
    f->ChObjet()->SetTexte(QStringLiteral("Votre facture"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Entier(QStringLiteral("SELECT MODELE FROM NIVEAUX_RELANCE WHERE NIVEAU = 1")), 3);

    // Carried by a paid instalment only: none open, still kept.
    const int32_t client = Client(QStringLiteral("CNR"));
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE) "
                          "VALUES ('FACCLI', 'FNR-1', 'VALIDE', ?, DATE '2026-02-01')"),
           {client});
    // The amount of 50 is fully settled by 50, so the instalment is no longer open but still
    // carries level 1. The invoice id is looked up through its number.
    Ecrire(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, "
                          "NIVEAU_RELANCE) SELECT ID_PIECE, 1, ID_TIERS, DATE '2026-03-01', 50, 50, 1 FROM PIECES_VENTE "
                          "WHERE NUMERO = 'FNR-1'"));
    TxVueFichier* l = Liste(QStringLiteral("FINANCIER.NIVEAUX_RELANCE"));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->Source()->NbLignes(), 1);
    // The list counts open instalments, hence 0, so this count alone does not tell whether the
    // level can be deleted.
    EXPECT_EQ(l->Source()->Valeur(0, QStringLiteral("NB_ECHEANCES")), QStringLiteral("0"));
    f = Fiche<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"), QStringLiteral("1"));
    TxBoitesBanque boites;
    // Answers yes to the confirmation, so the last box recorded is the refusal itself.
    boites.Repondre(int(mrYes));
    f->Supprimer();
    EXPECT_TRUE(boites.Derniere().contains(QStringLiteral("des échéances ou des relances portent ce niveau")))
        << boites.Derniere().toStdString();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM NIVEAUX_RELANCE")), 1);
}

// With levels 1 to 9 stored, the form still proposes the next number, 10. The limit applies on
// saving, which is refused and leaves nine rows.
TEST_F(EcranNiveaux, NeufNiveauxPris)
{
    for (int n = 1; n <= 9; ++n)
        Niveau(n);
    auto* f = Fiche<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->NbNiveau()->Valeur(), 10);
    f->ChLibelle()->SetTexte(QStringLiteral("De trop"));
    TxBoitesBanque boites;
    EXPECT_FALSE(f->Enregistrer());
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM NIVEAUX_RELANCE")), 9);
}

} // namespace
