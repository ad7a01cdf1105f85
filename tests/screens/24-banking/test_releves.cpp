// Customer statements through their list and dialogs: the documents up to
// the end of the previous month, the ticks, the generation, one statement
// and its remainder, a statement without documents settled.
#include "tests/screens/24-banking/EcransBanque.h"

#include "data/lists/Source.h"
#include "screens/24-banking/Releves.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Tableau.h"
#include "ui/lists/Grille.h"

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// The tests run on 15 March 2026 with one customer, CRL, in FClient, so the previous month ends on
// 28 February 2026, the limit used below for the invoices a statement takes.
class EcranReleves : public EcranBanque {
protected:
    void SetUp() override
    {
        EcranBanque::SetUp();
        DefinirJourCourant(QDate(2026, 3, 15));
        FClient = Client(QStringLiteral("CRL"));
    }
    void TearDown() override
    {
        DefinirJourCourant(QDate());
        EcranBanque::TearDown();
    }
    // A numbered invoice on statement with one instalment.
    qint64 Facture(const char* numero, const char* date, double montant, double regle, const char* etat = "VALIDE",
                   int32_t client = 0)
    {
        // 0 stands for the fixture's customer; a test with a second customer passes its id last,
        // after the state.
        if (!client)
            client = FClient;
        qint64 id = 0;
        // Both rows go in together: the instalment needs the id that the first insert returns, and
        // one left without the other would be half an invoice.
        Connexion().DansTransaction([&] {
            id = Connexion().ScalaireInt64(
                QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, DATE_PIECE, SUR_RELEVE) "
                               "VALUES ('FACCLI', ?, ?, ?, ?, TRUE) RETURNING ID_PIECE"),
                {QString::fromLatin1(numero), QString::fromLatin1(etat), client, QString::fromLatin1(date)}, 0);
            // The instalment falls due on the invoice's own date. What remains due is MONTANT less
            // REGLE, for instance 40 and 10 leave 30.
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, "
                                                "MONTANT, REGLE) VALUES (?, 1, ?, ?, ?, ?)"),
                                 {id, client, QString::fromLatin1(date), montant, regle});
        });
        return id;
    }
    int32_t FClient = 0;
};

TEST_F(EcranReleves, FinDuMoisPrecedent)
{
    // The answer depends on the month before the date given: it has 28 days in 2026, 29 in the
    // leap year 2024, and January goes back to 31 December of the year before.
    EXPECT_EQ(FinMoisPrecedent(QDate(2026, 3, 15)), QDate(2026, 2, 28));
    EXPECT_EQ(FinMoisPrecedent(QDate(2024, 3, 1)), QDate(2024, 2, 29));
    EXPECT_EQ(FinMoisPrecedent(QDate(2026, 1, 10)), QDate(2025, 12, 31));
}

TEST_F(EcranReleves, RelevesAFaireEtGeneration)
{
    Facture("FRL-1", "2026-02-10", 100, 0);
    Facture("FRL-2", "2026-03-05", 50, 0);             // after the end of February
    Facture("FRL-3", "2026-02-12", 70, 0, "BROUILLON"); // a draft
    TxBoitesBanque boites;
    TxDialogueAFaire* d = nullptr;
    // f owns the window; d, filled through the reference, only points into it and must not be used
    // after f is gone.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueAFaire(d));
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->FJusquau->Valeur(), DateHeure::Depuis(2026, 2, 28));
    EXPECT_EQ(d->FDateReleve->Valeur(), DateHeure::Depuis(2026, 3, 15));
    int ligne = -1;
    // The list can hold other customers, so the line is looked up by customer id; -1 would mean
    // ours is not proposed at all.
    for (int i = 0; i < d->FLignes.size(); ++i)
        if (d->FLignes[i].R.IdTiers == FClient)
            ligne = i;
    ASSERT_GE(ligne, 0);
    // Of the three invoices only FRL-1 counts; letting in FRL-2 or FRL-3 would make it 2 or 3.
    EXPECT_EQ(d->FLignes[ligne].R.NbDocuments, 1);
    for (int i = 0; i < d->FLignes.size(); ++i)
        ASSERT_TRUE(d->EcrireCellule(i, 0, QStringLiteral("0")));
    d->Generer();
    EXPECT_EQ(boites.Derniere(), QStringLiteral("Rien n'est coché."));
    // Reading again ticks every line.
    d->Relire();
    for (const TxLigneAFaire& l : d->FLignes)
        EXPECT_TRUE(l.Coche);
    // Only our customer, the others unticked.
    for (int i = 0; i < d->FLignes.size(); ++i)
        d->EcrireCellule(i, 0, i == ligne ? QStringLiteral("1") : QStringLiteral("0"));
    EXPECT_TRUE(d->FEti->Texte().startsWith(QStringLiteral("1 relevé coché : 1 document, 100,00 €."))) << d->FEti->Texte().toStdString();
    // The date is emptied after a line was ticked, so the message that nothing is ticked should
    // not mask the one about the empty date.
    d->FJusquau->SetValeur(DateHeure());
    d->Generer();
    EXPECT_EQ(boites.Derniere(), QStringLiteral("La date « Factures jusqu'au » est vide."));
    d->FJusquau->SetValeur(DateHeure::Depuis(2026, 2, 28));
    // The answer is queued first, since Generer opens its confirmation and reads the reply within
    // the one call.
    boites.Repondre(int(mrYes));
    d->Generer();
    EXPECT_TRUE(boites.Derniere().startsWith(QStringLiteral("Générer 1 relevé, daté du"))) << boites.Derniere().toStdString();
    EXPECT_EQ(d->FNb, 1);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM RELEVES_CLIENTS WHERE ID_TIERS = ?"), {FClient}), 1);
}

TEST_F(EcranReleves, UnReleveEtSonReste)
{
    // FRL-5 is fully settled and still goes on the statement, so the sums are 100 + 40 = 140
    // invoiced, 100 + 10 = 110 settled and 30 remaining.
    Facture("FRL-5", "2026-02-10", 100, 100);
    Facture("FRL-6", "2026-02-11", 40, 10);
    ASSERT_EQ(TxReleves::Generer({FClient}, DateHeure::Depuis(2026, 2, 28), DateHeure::Depuis(2026, 3, 15)), 1);
    // Read before RV-VIDE is added: afterwards this customer has two statements and the query
    // would no longer single one out.
    const qint64 id = Entier(QStringLiteral("SELECT ID_RELEVE FROM RELEVES_CLIENTS WHERE ID_TIERS = ?"), {FClient});
    // A statement without documents: 0, 0, 0 and settled.
    Ecrire(QStringLiteral("INSERT INTO RELEVES_CLIENTS (NUMERO, ID_TIERS, DATE_RELEVE, DATE_AU, DATE_ECHEANCE) "
                          "VALUES ('RV-VIDE', ?, DATE '2026-03-01', DATE '2026-02-28', DATE '2026-03-31')"),
           {FClient});
    TxVueFichier* v = Liste(QStringLiteral("FINANCIER.RELEVES_CLIENTS"));
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->ABouton(QStringLiteral("REGLER")));
    // Reads one cell by statement number instead of by row, so the list's order does not matter;
    // "<absent>" tells a missing statement from an empty cell.
    auto valeur = [&](const char* numero, const char* colonne) {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("NUMERO")) == QLatin1String(numero))
                return v->Source()->Valeur(i, QString::fromLatin1(colonne));
        return QStringLiteral("<absent>");
    };
    EXPECT_EQ(valeur("RV-VIDE", "NB_DOCUMENTS"), QStringLiteral("0"));
    EXPECT_EQ(valeur("RV-VIDE", "SITUATION"), QStringLiteral("Réglé"));
    const QString numero = Texte(QStringLiteral("SELECT NUMERO FROM RELEVES_CLIENTS WHERE ID_RELEVE = ?"), {id});
    EXPECT_EQ(valeur(numero.toLatin1().constData(), "NB_DOCUMENTS"), QStringLiteral("2"));
    EXPECT_NE(valeur(numero.toLatin1().constData(), "SITUATION"), QStringLiteral("Réglé"));

    // Its dialog: the remainder and the button that settles it.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueReleve(TxReleves::Lire(id)));
    QStringList textes;
    for (TZov_Etiquette* e : f->findChildren<TZov_Etiquette*>())
        textes << e->Texte();
    EXPECT_TRUE(textes.contains(QStringLiteral("2 documents : 140,00 €, réglé 110,00 €, reste 30,00 €. Un double-clic ouvre le document.")))
        << textes.join(u'|').toStdString();
    EXPECT_NE(f->findChild<TZov_Bouton*>(QStringLiteral("Regler")), nullptr);

    // Settled, no button; the toolbar's settling answers that nothing remains.
    const qint64 vide = Entier(QStringLiteral("SELECT ID_RELEVE FROM RELEVES_CLIENTS WHERE NUMERO = 'RV-VIDE'"));
    f.reset(CreerDialogueReleve(TxReleves::Lire(vide)));
    EXPECT_EQ(f->findChild<TZov_Bouton*>(QStringLiteral("Regler")), nullptr);
    TxBoitesBanque boites;
    EXPECT_FALSE(xReglerReleve(vide));
    EXPECT_EQ(boites.Derniere(), QStringLiteral("Le relevé RV-VIDE est réglé : rien ne reste dû."));

    // Deleted from the list: its documents wait again for a statement.
    auto* l = dynamic_cast<TxVueRelevesClients*>(v);
    ASSERT_NE(l, nullptr);
    int rang = -1;
    for (int i = 0; i < v->Source()->NbLignes(); ++i)
        if (v->Source()->Cle(i) == QString::number(id))
            rang = i;
    ASSERT_GE(rang, 0);
    // Deletion works on the current row, so the row is chosen and its id checked before the click;
    // otherwise RV-VIDE could go instead.
    v->Grille()->AllerA(rang);
    ASSERT_EQ(l->IdCourant(), id);
    boites.Repondre(int(mrYes));
    l->ClicSupprimer();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM RELEVES_CLIENTS WHERE ID_RELEVE = ?"), {id}), 0);
    bool repropose = false;
    // Two documents are expected, FRL-5 among them although nothing remains due on it.
    for (const TxReleveAFaire& r : TxReleves::AFaire(DateHeure::Depuis(2026, 2, 28)))
        repropose = repropose || (r.IdTiers == FClient && r.NbDocuments == 2);
    EXPECT_TRUE(repropose);
}

TEST_F(EcranReleves, DeuxRelevesDepuisLaListe)
{
    const int32_t autre = Client(QStringLiteral("CRM"));
    Facture("FRL-7", "2026-02-03", 60, 0);
    Facture("FRL-8", "2026-02-04", 25, 0, "VALIDE", autre);
    // Already on a statement: not proposed again.
    Facture("FRL-9", "2026-02-05", 45, 0);
    // The id is set by hand to 91 so that the counts below can leave this statement out.
    Ecrire(QStringLiteral("INSERT INTO RELEVES_CLIENTS (ID_RELEVE, NUMERO, ID_TIERS, DATE_RELEVE, DATE_AU) "
                          "VALUES (91, 'RV-ANCIEN', ?, DATE '2026-02-28', DATE '2026-02-28')"),
           {FClient});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_RELEVE = 91 WHERE NUMERO = 'FRL-9'"));
    QStringList annonces;
    SurDonneesChangees = [&](const QString& cle) { annonces << cle; };
    TxBoitesBanque boites;
    // Taken after boites is built, so the handler in place at that moment still answers the
    // dialogs that the new one does not drive itself.
    auto precedente = SurMontrerModal;
    int32_t proposes = -1;
    SurMontrerModal = [&](QDialog* d) {
        // The dialog of statements to make is known by the child it contains. It is filled and
        // generated from here, while ClicNouveau is still waiting for its result.
        if (auto* etat = d->findChild<TxDialogueAFaire*>()) {
            // Moves from -1 to 0 once the dialog opens, so a dialog that never came differs from
            // one proposing nothing.
            proposes = 0;
            for (int i = 0; i < etat->FLignes.size(); ++i) {
                const TxLigneAFaire& l = etat->FLignes[i];
                const bool nous = l.R.IdTiers == FClient || l.R.IdTiers == autre;
                if (nous)
                    proposes += l.R.NbDocuments;
                etat->EcrireCellule(i, 0, nous ? QStringLiteral("1") : QStringLiteral("0"));
            }
            boites.Repondre(int(mrYes));
            etat->Generer();
            return d->result();
        }
        return precedente(d);
    };
    auto* v = dynamic_cast<TxVueRelevesClients*>(Liste(QStringLiteral("FINANCIER.RELEVES_CLIENTS")));
    ASSERT_NE(v, nullptr);
    v->ClicNouveau();
    // Both handlers refer to locals of this test, so they come out as soon as the click is done.
    SurMontrerModal = precedente;
    SurDonneesChangees = nullptr;
    EXPECT_EQ(proposes, 2);
    EXPECT_EQ(boites.Derniere(), QStringLiteral("2 relevés créés."));
    EXPECT_TRUE(annonces.contains(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"))) << annonces.join(u',').toStdString();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM RELEVES_CLIENTS WHERE ID_TIERS IN (?, ?) AND ID_RELEVE <> 91"), {FClient, autre}),
              2);
    EXPECT_EQ(Entier(QStringLiteral("SELECT ID_RELEVE FROM PIECES_VENTE WHERE NUMERO = 'FRL-9'")), 91);
}

TEST_F(EcranReleves, EnLitigeRienNeSeRegle)
{
    const qint64 piece = Facture("FRL-10", "2026-02-10", 90, 0);
    ASSERT_EQ(TxReleves::Generer({FClient}, DateHeure::Depuis(2026, 2, 28), DateHeure::Depuis(2026, 3, 15)), 1);
    const qint64 id = Entier(QStringLiteral("SELECT ID_RELEVE FROM RELEVES_CLIENTS WHERE ID_TIERS = ?"), {FClient});
    // The dispute is set on the instalment after the statement exists, so generation itself is not
    // affected by it.
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET LITIGE = TRUE WHERE ID_PIECE = ?"), {piece});
    // The remainder still shows, with its button; settling finds nothing payable.
    std::unique_ptr<TxFenetreDialogue> f(CreerDialogueReleve(TxReleves::Lire(id)));
    EXPECT_NE(f->findChild<TZov_Bouton*>(QStringLiteral("Regler")), nullptr);
    TxBoitesBanque boites;
    EXPECT_FALSE(xReglerReleve(id));
    EXPECT_EQ(boites.Derniere(), QStringLiteral("Le relevé %1 est réglé : rien ne reste dû.")
                                     .arg(Texte(QStringLiteral("SELECT NUMERO FROM RELEVES_CLIENTS WHERE ID_RELEVE = ?"), {id})));

    // A double click closes the dialog and opens the invoice.
    QStringList ouverts;
    SurOuvrirFiche = [&](const QString& cle, const QString& enreg, const QString&) { ouverts << cle + u':' + enreg; };
    auto* tab = f->findChild<TZov_Tableau*>();
    ASSERT_NE(tab, nullptr);
    // open shows the dialog without waiting for it to close, so the test can go on and act on its
    // table.
    f->open();
    tab->AllerA(0, 0, false);
    tab->OnDoubleClic(tab);
    // The handler holds a reference to ouverts and must not outlast this test.
    SurOuvrirFiche = nullptr;
    EXPECT_FALSE(f->isVisible());
    // Leaving through the invoice counts as a cancel, not as a settlement.
    EXPECT_EQ(f->result(), int(mrCancel));
    ASSERT_EQ(ouverts.size(), 1);
    // With the colon in front, id 12 does not match a record 112.
    EXPECT_TRUE(ouverts[0].endsWith(u':' + QString::number(piece))) << ouverts[0].toStdString();
}

} // namespace
