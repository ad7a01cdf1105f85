// The context of a sales document, read from a real dossier.
#include "einvoice/Contexte.h"
#include "report/sources/DocumentEdition.h"
#include "tests/einvoice/DossierFe.h"

using namespace zov;
using namespace zov::test;
namespace Fe = zov::TxFactureElectronique;

namespace {

// De builds a document in memory without saving it and reads its context anew on each call. A test
// therefore changes the dossier with Societe or Ecrire first and calls De afterwards; a context
// obtained earlier keeps its old values.
class ContexteFe : public DossierFe {
protected:
    TxFeContexte De(int32_t client)
    {
        TxPieceVente p = Nouvelle("FACCLI", client);
        // FPneu comes twice on purpose: the context must list an article's nature once, so these
        // three lines give two entries in Natures.
        p.Lignes = {Ligne(FPneu, 1, "10.00", "T20"), Ligne(FMainOeuvre, 1, "10.00", "T20"), Ligne(FPneu, 1, "5.00", "T20")};
        return Fe::Contexte(p);
    }
    static void Societe(const char* colonne, const QVariant& valeur)
    {
        // A column name can't be a bound parameter, so it is joined into the text, while the value
        // is bound and an empty QVariant writes NULL. There is no WHERE: the update touches each
        // row of SOCIETES.
        Ecrire(QStringLiteral("UPDATE SOCIETES SET ") + QString::fromLatin1(colonne) + QStringLiteral(" = ?"), {valeur});
    }
};

TEST_F(ContexteFe, SocieteEtClient)
{
    // The complete dossier, where nothing is missing, so Manques must end up empty. The other
    // tests take one piece away at a time or several together and look at the notes that appear.
    const TxFeContexte c = De(FClientFr);
    const TxFePartie& v = c.Vendeur;
    EXPECT_EQ(v.Nom, u"Garage Martin");
    // The legal identifier is the nine-digit SIREN under scheme 0002, the other one the
    // fourteen-digit SIRET under 0009; the first nine digits are common to both.
    EXPECT_EQ(v.IdentifiantLegal.Valeur, u"732829320");
    EXPECT_EQ(v.IdentifiantLegal.Schema, u"0002");
    EXPECT_EQ(v.Identifiant.Valeur, u"73282932000074");
    EXPECT_EQ(v.Identifiant.Schema, u"0009");
    EXPECT_EQ(v.Adresse.Ligne1, u"12 rue des Forges");
    EXPECT_TRUE(v.Adresse.Ligne2.isEmpty());
    EXPECT_EQ(v.Adresse.Pays, u"FR");
    // The thousands separator of the capital is a non-breaking space, written as an escape because
    // it looks like a plain space in an editor.
    EXPECT_EQ(v.InfosJuridiques, u"SARL au capital de 10\u00A0000,00 € - RCS Lyon 732 829 320");
    EXPECT_EQ(v.AdresseElectronique.Valeur, u"732829320");
    EXPECT_EQ(c.ClientStatut, u"ENTREPRISE");
    EXPECT_EQ(c.ClientTypeIdentifiant, 1);
    // The customer's identifier stays as typed, spaces included, whereas the company's identifiers
    // above come out as bare digits. Code that needs the customer's SIREN has to strip the spaces
    // itself.
    EXPECT_EQ(c.ClientIdentifiant, u"542 107 651 00010");
    EXPECT_EQ(c.ClientNumeroTva, u"FR40542107651");
    EXPECT_TRUE(c.ClientAssujetti);
    EXPECT_EQ(c.ClientAdresseElectronique.Valeur, u"542107651");
    EXPECT_FALSE(c.ClientAdresseInactive);
    EXPECT_EQ(c.ZoneFacturation, u"FR");
    EXPECT_EQ(c.CircuitFe, u"FACTURE");
    EXPECT_FALSE(c.BacASable);
    EXPECT_TRUE(c.Reprise.isEmpty());
    EXPECT_EQ(c.LibelleReglement, u"30 jours fin de mois");
    EXPECT_EQ(c.DateEcheance, DateHeure::Depuis(2026, 4, 30));
    EXPECT_EQ(c.MoyenPaiement, u"58");
    EXPECT_FALSE(c.Iban.isEmpty());
    // Fatal on purpose: the next lines index into the list.
    ASSERT_EQ(c.Natures.size(), 2);
    EXPECT_EQ(c.Natures[0].Code, u"BIEN");
    EXPECT_EQ(c.Natures[0].Donnee, FPneu);
    EXPECT_EQ(c.Natures[1].Code, u"SERVICE");
    // The model's nine codes (EXO, the margin scheme's MARGE and the franchise's FRANCHISE among
    // them) and T20, T10, T0.
    EXPECT_EQ(c.Tvas.size(), 12);
    EXPECT_EQ(c.LibellesTva.size(), 12);
    // The model's mentions whose text is known; the computed ones included.
    ASSERT_FALSE(c.Mentions.isEmpty());
    EXPECT_EQ(c.Mentions[0].CodeNote, u"REG");
    EXPECT_EQ(c.Manques, QStringList());
}

TEST_F(ContexteFe, SiretsDeLaSociete)
{
    struct Cas {
        const char* Siret;
        const char* Legal;
        const char* Identifiant;
        bool Note;
    };
    // Fourteen digits with spaces give both identifiers, and nine digits give the SIREN alone
    // without a note. A letter in the middle leaves the SIREN empty and raises the note, yet the
    // remaining 9 + 5 digits still form the SIRET. An empty column gives neither, with the note.
    const Cas cas[] = {{"732 829 320 00074", "732829320", "73282932000074", false},
                       {"732829320", "732829320", "", false},
                       {"732829320A00074", "", "73282932000074", true},
                       {"", "", "", true}};
    for (const Cas& k : cas) {
        SCOPED_TRACE(k.Siret);
        Societe("SIRET", QString::fromLatin1(k.Siret));
        const TxFeContexte c = De(FClientFr);
        EXPECT_EQ(c.Vendeur.IdentifiantLegal.Valeur, QString::fromLatin1(k.Legal));
        // The scheme is compared only when there is a legal identifier; for the other rows both
        // sides are null strings, so the scheme of an empty identifier is left open.
        EXPECT_EQ(c.Vendeur.IdentifiantLegal.EstVide() ? QString() : c.Vendeur.IdentifiantLegal.Schema,
                  *k.Legal ? QStringLiteral("0002") : QString());
        EXPECT_EQ(c.Vendeur.Identifiant.Valeur, QString::fromLatin1(k.Identifiant));
        EXPECT_EQ(c.Manques.contains(QStringLiteral("SIREN de la société (BT-30)")), k.Note);
    }
}

TEST_F(ContexteFe, NotesDeLaSociete)
{
    // Three ways to be missing: a code unknown to PAYS, a blank text and a NULL. The unknown
    // country is replaced by FR and noted, the others are only noted.
    Societe("PAYS", QStringLiteral("ZZ"));
    Societe("TVA_INTRACOM", QStringLiteral(" "));
    Societe("FORME_JURIDIQUE", QVariant());
    Societe("ADRESSE_FE", QVariant());
    Societe("IBAN", QVariant());
    Societe("MOYEN_PAIEMENT", QStringLiteral("30"));
    // A blank norm code on the terms counts as none, so the company's own means, 30, is the one
    // considered. With the IBAN gone it doesn't come out either: the means is empty and the IBAN
    // is noted.
    Ecrire(QStringLiteral("UPDATE MODES_REGLEMENT SET MOYEN_NORME = '  '"));
    const TxFeContexte c = De(FClientFr);
    EXPECT_EQ(c.Vendeur.Adresse.Pays, u"FR");
    EXPECT_TRUE(c.MoyenPaiement.isEmpty());
    // The list is compared whole and in order, so a new check in the context must be given its
    // place here.
    EXPECT_EQ(c.Manques, (QStringList{QStringLiteral("numéro de TVA de la société (BT-31)"),
                                      QStringLiteral("pays de la société introuvable dans PAYS : FR par défaut"),
                                      QStringLiteral("forme juridique et capital de la société (BT-33)"),
                                      QStringLiteral("adresse électronique de la société dans l'annuaire (BT-34)"),
                                      QStringLiteral("IBAN de la société, pour le virement (BT-84)")}));
    // The norm code of the terms replaces the company's means.
    Ecrire(QStringLiteral("UPDATE MODES_REGLEMENT SET MOYEN_NORME = '42'"));
    // The IBAN is still NULL at this point, and the 42 of the terms comes out all the same.
    EXPECT_EQ(De(FClientFr).MoyenPaiement, u"42");
}

TEST_F(ContexteFe, AdressesElectroniquesDesClients)
{
    // A private person has neither address nor scheme, while a business without an address keeps
    // the default scheme. The scheme alone therefore doesn't show that an address exists.
    EXPECT_EQ(De(FParticulier).ClientAdresseElectronique.Valeur, u"");
    EXPECT_EQ(De(FParticulier).ClientAdresseElectronique.Schema, u"");
    // A business without any address: empty, with the default scheme.
    EXPECT_EQ(De(FClientUs).ClientAdresseElectronique.Valeur, u"");
    EXPECT_EQ(De(FClientUs).ClientAdresseElectronique.Schema, u"0225");

    // NULL in ACTIVE counts as active; only an explicit FALSE turns the flag on.
    Ecrire(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET ACTIVE = NULL WHERE ID_TIERS = ?"), {FClientFr});
    EXPECT_FALSE(De(FClientFr).ClientAdresseInactive);
    // A scheme stored in the row wins over the default 0225.
    Ecrire(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET ACTIVE = FALSE, SCHEMA = '0009' WHERE ID_TIERS = ?"), {FClientFr});
    TxFeContexte c = De(FClientFr);
    EXPECT_TRUE(c.ClientAdresseInactive);
    EXPECT_EQ(c.ClientAdresseElectronique.Schema, u"0009");

    // No default row: the main billing address's, keeping the first read's flag.
    Ecrire(QStringLiteral("UPDATE TIERS_ADRESSES_FE SET PAR_DEFAUT = FALSE WHERE ID_TIERS = ?"), {FClientFr});
    // The padded address comes back trimmed and the NULL scheme becomes 0225. The row of
    // TIERS_ADRESSES_FE is still ACTIVE = FALSE, but it is no longer the default one, so the
    // customer isn't reported as inactive.
    Ecrire(QStringLiteral("UPDATE TIERS_ADRESSES SET ADRESSE_FE = ' 54210765100010 ', ADRESSE_FE_SCHEMA = NULL WHERE ID_TIERS = ?"),
           {FClientFr});
    c = De(FClientFr);
    EXPECT_EQ(c.ClientAdresseElectronique.Valeur, u"54210765100010");
    EXPECT_EQ(c.ClientAdresseElectronique.Schema, u"0225");
    EXPECT_FALSE(c.ClientAdresseInactive);
}

TEST_F(ContexteFe, SandboxRepriseEtPays)
{
    // Matching on ID makes the statement work whether or not the dossier already has its platform
    // row.
    Ecrire(QStringLiteral("UPDATE OR INSERT INTO FE_PLATEFORME (ID, CODE, ENVIRONNEMENT) VALUES (1, 'SUPERPDP', 'BAC_A_SABLE') MATCHING (ID)"));
    TxPieceVente p = Nouvelle("FACCLI", FClientDe);
    p.Lignes = {Ligne(FPneu, 1, "10.00", "T0")};
    // The document has to be stored first, as REPRISE is then written to its row and not to p.
    // Finding it in the context, trimmed, shows that it is read from the database.
    const qint64 id = Valider(p);
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET REPRISE = ' batigest ' WHERE ID_PIECE = ?"), {id});
    TxFeContexte c = Fe::Contexte(p);
    EXPECT_TRUE(c.BacASable);
    EXPECT_EQ(c.Reprise, u"batigest");
    EXPECT_EQ(c.ZoneFacturation, u"UE");
    // ENVIRONNEMENT still says BAC_A_SABLE; changing the platform code to MANUEL is enough to
    // leave the sandbox.
    Ecrire(QStringLiteral("UPDATE FE_PLATEFORME SET CODE = 'MANUEL'"));
    // The country is changed in p only, so the zone follows the document passed in, not the stored
    // one. An unknown customer country gives no zone and no circuit, unlike the company's, which
    // falls back to FR.
    p.Facturation.Pays = QStringLiteral("XX");
    c = Fe::Contexte(p);
    EXPECT_FALSE(c.BacASable);
    EXPECT_TRUE(c.ZoneFacturation.isEmpty());
    EXPECT_TRUE(c.CircuitFe.isEmpty());
    // Without terms there is no label and no due date either, rather than a due date equal to the
    // document's.
    p.ModeReglement.clear();
    c = Fe::Contexte(p);
    EXPECT_TRUE(c.LibelleReglement.isEmpty());
    EXPECT_TRUE(c.DateEcheance.EstVide());
}

TEST(DateEcheance, Regle)
{
    struct Cas {
        QDate Depart;
        int Jours;
        bool FinDeMois;
        int Jour;
        QDate Attendue;
    };
    // Days first, then the end of the month, then the day of the month, moved to the next month if
    // already past and cut to that month's length. 15 January + 30 is 14 February, then 28
    // February, and day 10 gives 10 March. 2 April with day 31 gives 30 April; 31 January 2024
    // with day 30 gives 29 February. A day of 0, -1 or 32 is ignored.
    const Cas cas[] = {
        {{2025, 1, 15}, 30, true, 10, {2025, 3, 10}},  {{2025, 1, 15}, 30, false, 0, {2025, 2, 14}},
        {{2025, 1, 15}, 30, true, 0, {2025, 2, 28}},   {{2025, 4, 2}, 0, false, 31, {2025, 4, 30}},
        {{2025, 4, 20}, 0, false, 10, {2025, 5, 10}},  {{2025, 1, 31}, 0, false, 31, {2025, 1, 31}},
        {{2024, 1, 31}, 0, false, 30, {2024, 2, 29}},  {{2025, 3, 5}, 10, false, 32, {2025, 3, 15}},
        {{2025, 3, 5}, 0, false, -1, {2025, 3, 5}},    {{2025, 12, 20}, 15, true, 5, {2026, 2, 5}},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Depart.toString(Qt::ISODate).toStdString() + " +" + std::to_string(c.Jours));
        // The start is shifted by 0.25 from the beginning of its day, while the expected date has
        // no such part: the time must be dropped.
        EXPECT_EQ(Fe::DateEcheanceDe(DateHeure::Depuis(c.Depart.startOfDay()) + 0.25, c.Jours, c.FinDeMois, c.Jour),
                  DateHeure::Depuis(c.Attendue));
    }
    // An empty start gives an empty due date instead of counting from a zero date.
    EXPECT_TRUE(Fe::DateEcheanceDe(DateHeure(), 30, true, 10).EstVide());
}

// What the printed document names the customer by: a business's SIREN and
// SIRET from its identifier, nothing of that kind for a private person.
TEST_F(ContexteFe, IdentifiantsDuClientPourLImpression)
{
    // The printing side asks through a function pointer, and this call fills it; without it the
    // pointer couldn't be called below.
    Fe::InstallerIdentifiantsEdition();
    TxPieceVente p = Nouvelle("FACCLI", FClientFr);
    report::TxIdentifiantsClientFe r = report::xIdentifiantsClientEdition(p);
    // The stored "542 107 651 00010" loses its spaces; its first nine digits are the SIREN and the
    // fourteen together the SIRET.
    EXPECT_EQ(r.Siren, u"542107651");
    EXPECT_EQ(r.Siret, u"54210765100010");
    EXPECT_EQ(r.Adresse, u"542107651");
    EXPECT_FALSE(r.Schema.isEmpty());
    r = report::xIdentifiantsClientEdition(Nouvelle("FACCLI", FParticulier));
    EXPECT_TRUE(r.Siren.isEmpty());
    EXPECT_TRUE(r.Siret.isEmpty());
    EXPECT_TRUE(r.Adresse.isEmpty());
    EXPECT_TRUE(r.Schema.isEmpty());
    // The pointer is global to the program, so it is put back to null for the tests that follow.
    // The checks above are EXPECTs, which don't return early, so this line is reached even when
    // one fails.
    report::xIdentifiantsClientEdition = nullptr;
}

} // namespace
