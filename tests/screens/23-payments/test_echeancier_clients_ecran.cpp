// The customer schedule: situations and next dunning per row, its actions
// (postponing, splitting, disputes, totals), the indemnity dialog and the
// take-over settlement.
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/Relances.h"
#include "tests/screens/23-payments/EcransEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Nombre.h"
#include "ui/forms/Tableau.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QTimer>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the customer schedule against rows written straight into the sales tables, then checks
// them both in the statement behind the view and in the opened grid. View actions run by key on
// the current row. The dialogs they open are answered by Repondre, whose answers are given before
// the action and used up in order. Messages are then read in FBoites and change announcements in
// FAnnonces. Documents and instalments are made apart, by Document and then Echeance, and belong
// to FClient unless another customer is named.
class EcranEcheancier : public EcranEcheances {
protected:
    void SetUp() override
    {
        EcranEcheances::SetUp();
        // Levels already present would change the dunning dates expected below; after this, a test
        // has just the levels it adds with Niveau.
        Ecrire(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
        FClient = Tiers(QStringLiteral("CEC"));
    }
    static void Niveau(int n, int delai, const QString& libelle)
    {
        // The parameters run level, delay, label while the columns run level, label, delay, so the
        // binding swaps the last two.
        Ecrire(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (?, ?, ?)"), {n, libelle, delai});
    }
    qint64 Document(const QString& numero, const QString& type = QStringLiteral("FACCLI"), int32_t tiers = 0)
    {
        TxEnTete e;
        e.Type = type;
        e.Numero = numero;
        e.IdTiers = tiers > 0 ? tiers : FClient;
        e.Date = J(2025, 2, 1);
        return Piece(e);
    }
    // A negative amount stands for a credit note; niveau and relancee describe an instalment
    // already dunned. The customer is not read from the document: one other than FClient must be
    // passed here as well as to Document, or the two rows disagree.
    qint64 Echeance(qint64 piece, int numero, DateHeure jour, const char* montant, int niveau = 0, DateHeure relancee = {},
                    int32_t tiers = 0)
    {
        qint64 id = 0;
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral(
                "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, NIVEAU_RELANCE, RELANCEE_LE) "
                "VALUES (?, ?, ?, ?, ?, ?, ?) RETURNING ID_ECHEANCE"));
            // An empty relancee is bound as a null QVariant, so the column gets NULL, meaning
            // never dunned, rather than some default date.
            q->LierPositions({Id64(piece), numero, tiers > 0 ? tiers : FClient, jour.VersDate(), QVariant::fromValue(M(montant)),
                              niveau, relancee.EstVide() ? QVariant() : QVariant(relancee.VersDate())});
            q->Executer();
            id = q->Champ(0).Entier64();
        });
        return id;
    }
    // One column of the schedule's own statement for an instalment, "" for NULL.
    static QString Colonne(qint64 id, const char* colonne)
    {
        // The schedule's statement becomes the derived table S, so the filter and the column apply
        // to what it outputs. A column name cannot be a bound parameter and is spliced into the
        // text, hence literals from the tests only.
        auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM (%2) S WHERE S.ID_ECHEANCE = ?")
                                         .arg(QString::fromLatin1(colonne), TxVueEcheancierClients::Sql()));
        q->LierPositions({Id64(id)});
        // A missing row gets its own text: returning "" would let it pass wherever an empty column
        // is expected, as for the credit note's RELEVE.
        if (!q->Ouvrir())
            return QStringLiteral("<absente>");
        if (q->Champ(0).EstNull())
            return {};
        // Dates come out in ISO form, so expected values such as "2025-03-11" do not depend on how
        // the grid displays a date.
        return q->Champ(0).Type() == fb::tyDate ? q->Champ(0).Date().VersDate().toString(Qt::ISODate) : q->Champ(0).Texte();
    }
    void Taper(const QString& texte)
    {
        // The text is captured by value because the answer runs after Taper has returned, when the
        // action opens its dialog. findChild without a name takes the first QLineEdit found, which
        // suits a dialog with a single entry.
        Repondre([texte](QDialog* d) {
            d->findChild<QLineEdit*>()->setText(texte);
            return int(mrOk);
        });
    }
    int32_t FClient = 0;
};

TEST_F(EcranEcheancier, SituationsEtProchaineRelance)
{
    Niveau(1, 10, QStringLiteral("Premier rappel"));
    Niveau(2, 15, QStringLiteral("Mise en demeure"));
    const qint64 fa = Document(QStringLiteral("FA00012"));
    // Both instalments fall due on the same day, so only their dunning history tells them apart.
    // Never dunned: 1 March plus the 10 days of level 1 gives 11 March. Dunned at level 2 on 20
    // March: plus 15 days gives 4 April, again at level 2 since there is no higher one.
    const qint64 premiere = Echeance(fa, 1, J(2025, 3, 1), "60");
    const qint64 seconde = Echeance(fa, 2, J(2025, 3, 1), "40", 2, J(2025, 3, 20));
    // The only instalment of its document, so PIECE shows the bare number, without the "(1)" that
    // FA00012 carries.
    const qint64 seule = Echeance(Document(QStringLiteral("FA00013")), 1, J(2025, 3, 1), "30");
    const qint64 avoir = Echeance(Document(QStringLiteral("AV00001"), QStringLiteral("AVOCLI")), 1, J(2025, 3, 1), "-50");
    const qint64 surReleve = Document(QStringLiteral("FA00014"));
    const qint64 releve = Echeance(surReleve, 1, J(2025, 3, 1), "80");
    // The identifier 77 is set by hand so that the update after it can link the invoice. Once on a
    // statement, the instalment is expected as "Au relevé" with no dunning of its own, though it
    // is due the same day as the late ones.
    Ecrire(QStringLiteral("INSERT INTO RELEVES_CLIENTS (ID_RELEVE, NUMERO, ID_TIERS, DATE_RELEVE, DATE_AU) "
                          "VALUES (77, 'RC00007', ?, DATE '2025-03-31', DATE '2025-03-31')"),
           {FClient});
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET SUR_RELEVE = TRUE, ID_RELEVE = 77 WHERE ID_PIECE = ?"), {Id64(surReleve)});

    struct Cas {
        qint64 Id;
        const char *Piece, *Situation, *Releve, *Prochaine, *Suivant;
    } cas[] = {{premiere, "FA00012 (1)", "En retard", "", "2025-03-11", "1. Premier rappel"},
               {seconde, "FA00012 (2)", "En retard", "", "2025-04-04", "2. Mise en demeure"},
               {seule, "FA00013", "En retard", "", "2025-03-11", "1. Premier rappel"},
               {avoir, "AV00001", "À rendre", "", "", ""},
               {releve, "FA00014", "Au relevé", "RC00007", "", ""}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Piece);
        EXPECT_EQ(Colonne(c.Id, "PIECE"), QString::fromUtf8(c.Piece));
        // The expected texts hold accents, as in "À rendre", so they are read as UTF-8; Latin-1
        // would garble them.
        EXPECT_EQ(Colonne(c.Id, "SITUATION"), QString::fromUtf8(c.Situation));
        EXPECT_EQ(Colonne(c.Id, "RELEVE"), QString::fromUtf8(c.Releve));
        EXPECT_EQ(Colonne(c.Id, "PROCHAINE_RELANCE"), QString::fromUtf8(c.Prochaine));
        EXPECT_EQ(Colonne(c.Id, "NIVEAU_SUIVANT"), QString::fromUtf8(c.Suivant));
    }
    // The screen reads the same rows, and its keys through the lighter statement.
    auto* v = Ecran<TxVueEcheancierClients>(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"));
    EXPECT_EQ(Texte(v, premiere, "PIECE"), u"FA00012 (1)");
    EXPECT_EQ(Texte(v, releve, "RELEVE"), u"RC00007");

    // Inactive levels count as no level at all, even for the instalment that keeps its level 2 and
    // its dunning date. Colonne runs the statement again, so the open grid needs no refresh.
    Ecrire(QStringLiteral("UPDATE NIVEAUX_RELANCE SET ACTIF = FALSE"));
    for (qint64 id : {premiere, seconde}) {
        EXPECT_EQ(Colonne(id, "PROCHAINE_RELANCE"), QString());
        EXPECT_EQ(Colonne(id, "NIVEAU_SUIVANT"), QString());
    }
}

// One instalment of 100 goes through every step, so each step starts from what the previous ones
// left: postponed to 15 April, split, disputed, then released.
TEST_F(EcranEcheancier, ActionsSurUneEcheance)
{
    const qint64 piece = Document(QStringLiteral("FA00020"));
    const qint64 id = Echeance(piece, 1, J(2025, 3, 1), "100");
    auto* v = Ecran<TxVueEcheancierClients>(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"));
    // Queries again at each call: 1 as long as splits are refused, 2 once one is accepted.
    const auto nb = [&] { return Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"), {Id64(piece)}); };

    v->Grille()->AllerA(LigneDeCle(v, id));

    // There is no month 13: the entry is refused after the dialog is accepted, and the due date
    // must still be 1 March.
    Taper(QStringLiteral("32/13/2025"));
    v->Executer(QStringLiteral("REPORTER"));
    EXPECT_EQ(FBoites.last(), u"Une date est attendue, jj/mm/aaaa.");
    EXPECT_EQ(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {Id64(id)}),
              J(2025, 3, 1));
    Taper(QStringLiteral("15/04/2025"));
    v->Executer(QStringLiteral("REPORTER"));
    EXPECT_EQ(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?"), {Id64(id)}),
              J(2025, 4, 15));

    // The whole rest is refused by the data unit; an empty date never reaches it.
    struct Cas {
        double Montant;
        bool AvecDate;
        const char* Debut;
    } cas[] = {{100, true,
                "Le fractionnement de l'échéance de FA00020 n'a pas abouti : la part à détacher doit être non nulle et moindre"},
               {30, false, "Une date est attendue, jj/mm/aaaa."}};
    for (const Cas& c : cas) {
        // The line is looked up again by key before each action, because a line number found
        // earlier may no longer hold once the list has been read again.
        v->Grille()->AllerA(LigneDeCle(v, id));
        Repondre([c](QDialog* d) {
            d->findChild<TZov_Nombre*>(QStringLiteral("Montant"))->SetValeur(c.Montant);
            // With AvecDate true the date box is left as the dialog opened it. The accepted split
            // below does the same, so it relies on the dialog proposing a date.
            if (!c.AvecDate)
                d->findChild<TZov_Date*>(QStringLiteral("Date"))->SetValeur(DateHeure());
            return int(mrOk);
        });
        v->Executer(QStringLiteral("FRACTIONNER"));
        EXPECT_TRUE(FBoites.last().startsWith(QString::fromUtf8(c.Debut))) << FBoites.last().toStdString();
        EXPECT_EQ(nb(), 1);
    }
    v->Grille()->AllerA(LigneDeCle(v, id));
    Repondre([](QDialog* d) {
        d->findChild<TZov_Nombre*>(QStringLiteral("Montant"))->SetValeur(30);
        return int(mrOk);
    });
    v->Executer(QStringLiteral("FRACTIONNER"));
    EXPECT_EQ(nb(), 2);
    EXPECT_EQ(FAnnonces.last(), u"VENTES.FACTURES");

    // A dispute is set with its reason, then lifted keeping the note.
    v->Grille()->AllerA(LigneDeCle(v, id));
    // The spaces around the reason are deliberate: the stored note is compared without them
    // further down. The same LITIGE action first asks for a reason, then, on a disputed
    // instalment, asks whether to lift the dispute.
    Taper(QStringLiteral(" Pièce contestée "));
    v->Executer(QStringLiteral("LITIGE"));
    v->Grille()->AllerA(LigneDeCle(v, id));
    Repondre(int(mrYes));
    v->Executer(QStringLiteral("LITIGE"));
    EXPECT_EQ(FBoites.last(), u"Lever le litige sur FA00020 ? Les relances reprendront.");
    // IS NOT TRUE accepts both FALSE and NULL, so the check does not depend on how a lifted
    // dispute is stored.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ? AND LITIGE IS NOT TRUE "
                                    "AND NOTE = 'Pièce contestée'"),
                     {Id64(id)}),
              1);

    // « Totaux » twice: back as it was, the layout to store.
    const bool avant = v->Grille()->AvecTotaux();
    v->Executer(QStringLiteral("TOTAUX"));
    EXPECT_NE(v->Grille()->AvecTotaux(), avant);
    v->Executer(QStringLiteral("TOTAUX"));
    EXPECT_EQ(v->Grille()->AvecTotaux(), avant);
    // The layout still counts as changed although two toggles brought the totals back to their
    // starting state.
    EXPECT_TRUE(v->DispositionSale());
}

TEST_F(EcranEcheancier, IndemniteEntreProfessionnels)
{
    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = 'PARTICULIER' WHERE ID_TIERS = ?"), {FClient});
    Echeance(Document(QStringLiteral("FA00030")), 1, J(2025, 3, 1), "100");
    // The refusal comes before any dialog, so no answer is prepared, and the message must be the
    // only one in FBoites.
    EXPECT_FALSE(xFacturerIndemnite(FClient));
    EXPECT_EQ(FBoites, QStringList{QStringLiteral(
                           "L'indemnité de recouvrement ne se facture qu'entre professionnels : ce client est un particulier.")});

    // A customer with no status is not held to be an individual, so the indemnity goes ahead.
    Ecrire(QStringLiteral("UPDATE TIERS SET STATUT = NULL WHERE ID_TIERS = ?"), {FClient});
    // Deleting first avoids a clash with a code HC already there and fixes its rate and category,
    // on which the "hors champ" summary rests.
    Ecrire(QStringLiteral("DELETE FROM TVA WHERE CODE = 'HC'"));
    Ecrire(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, CATEGORIE_NORME) VALUES ('HC', 'Hors champ', 0, TRUE, 'O')"));
    // With FA00030 from above, the customer now has three late instalments, the three lines the
    // dialog answers address by index.
    Echeance(Document(QStringLiteral("FA00031")), 1, J(2025, 3, 2), "100");
    Echeance(Document(QStringLiteral("FA00032")), 1, J(2025, 3, 3), "100");
    QStringList resumes;
    // Nothing ticked: said so, and the dialog comes back with its lines.
    Repondre([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueIndemnite*>();
        for (int i = 0; i < 3; ++i)
            etat->EcrireCellule(i, 0, QStringLiteral("0"));
        return int(mrOk);
    });
    Repondre([&](QDialog*) {
        // This second answer goes to the message box, whose text is already in FBoites when the
        // answer runs.
        resumes << FBoites.last();
        return int(mrOk);
    });
    Repondre([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueIndemnite*>();
        for (int i = 0; i < 3; ++i)
            etat->EcrireCellule(i, 0, QStringLiteral("1"));
        resumes << etat->Resume();
        // Empty text unticks a line just as "0" does. At 40 € each, three lines give 120 € and the
        // two left give 80 €.
        etat->EcrireCellule(0, 0, QString());
        resumes << etat->Resume();
        return int(mrOk);
    });
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& vue, const QString& cle, const QString&) { ouvertes << vue + u' ' + cle; };
    EXPECT_TRUE(xFacturerIndemnite(FClient));
    // Cleared before the first ASSERT, which may leave the test at once: the hook refers to the
    // local ouvertes and must not outlive it.
    SurOuvrirFiche = nullptr;
    ASSERT_EQ(resumes.size(), 3);
    EXPECT_EQ(resumes[0], u"Rien n'est coché.");
    EXPECT_TRUE(resumes[1].startsWith(QStringLiteral("3 factures cochées : une facture provisoire de 120,00 €, hors champ de la TVA")))
        << resumes[1].toStdString();
    EXPECT_TRUE(resumes[2].startsWith(QStringLiteral("2 factures cochées : une facture provisoire de 80,00 €")));
    EXPECT_TRUE(FAnnonces.contains(QStringLiteral("VENTES.FACTURES")));
    ASSERT_EQ(ouvertes.size(), 1);
    // Only the two ticked instalments are linked to the indemnity invoice; the unticked one keeps
    // NULL.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE_INDEMNITE IS NOT NULL")), 2);
}

// The same five instalments serve two runs, one made to fail and one that succeeds: 3 × 50 and 2 ×
// 20 make 190 €, for two customers.
TEST_F(EcranEcheancier, RepriseDeLHistorique)
{
    const int32_t autre = Tiers(QStringLiteral("CED"));
    QVector<qint64> ids;
    for (int i = 0; i < 3; ++i)
        ids << Echeance(Document(QStringLiteral("FH0000%1").arg(i)), 1, J(2025, 3, 1), "50");
    for (int i = 0; i < 2; ++i)
        ids << Echeance(Document(QStringLiteral("FK0000%1").arg(i), QStringLiteral("FACCLI"), autre), 1, J(2025, 3, 1), "20", 0, {},
                        autre);

    // A failed run leaves lines and ticks as they were.
    Ecrire(QStringLiteral("CREATE EXCEPTION E_ESSAI_REPRISE 'Refus de l''essai'"));
    // The refusal comes from the database on the first payment inserted, so the failure strikes
    // inside the run, not in the checks before it. The exception must exist before the trigger
    // that raises it.
    Ecrire(QStringLiteral("CREATE TRIGGER T_ESSAI_REPRISE FOR REGLEMENTS_CLIENTS BEFORE INSERT AS BEGIN "
                          "EXCEPTION E_ESSAI_REPRISE; END"));
    QVector<bool> ticks;
    Repondre([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueHistorique*>();
        etat->FRecherche->SetTexte(QStringLiteral("FK"));
        etat->EcrireCellule(0, 0, QString()); // FK00000 unticked
        // Prepared from within the answer, because the confirmation opens only when Solder runs
        // below.
        Repondre(int(mrYes));
        etat->Solder();
        for (const TxLigneReprise& l : etat->FLignes)
            ticks << l.Coche;
        EXPECT_TRUE(d->isEnabled());
        return int(mrCancel);
    });
    EXPECT_FALSE(xSolderHistorique());
    // The exception's text is taken into a longer message with its first letter in lower case.
    EXPECT_TRUE(FBoites.last().contains(QStringLiteral("refus de l'essai"))) << FBoites.last().toStdString();
    EXPECT_EQ(ticks, (QVector<bool>{true, true, true, false, true}));
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 0);
    // Left in place, the trigger would make the second run fail too.
    Ecrire(QStringLiteral("DROP TRIGGER T_ESSAI_REPRISE"));

    // Hidden lines stay ticked; an empty date ticks all; one payment per customer.
    QString resume;
    // Set only from the timer during the run; if that never fires, it stays false and the test
    // fails.
    bool pendant = false;
    Repondre([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueHistorique*>();
        // This date is earlier than every document, so nothing stays ticked: CocherJusquA replaces
        // the ticks rather than adding to them.
        etat->FDate->SetValeur(J(2024, 1, 1));
        etat->CocherJusquA();
        EXPECT_TRUE(IdsCoches(etat->FLignes).isEmpty());
        etat->FDate->SetValeur(DateHeure());
        etat->CocherJusquA();
        etat->FRecherche->SetTexte(QStringLiteral("CED"));
        EXPECT_EQ(etat->FVue.size(), 2);
        resume = etat->FEti->Texte();
        Repondre(int(mrYes));
        // While it runs, a close and a second run come through the painting
        // loop: both are refused, the form stays disabled.
        d->show();
        // A posted event waits until the run lets events through, as does the zero timer below. Qt
        // takes ownership of the event, so it must be allocated with new.
        QCoreApplication::postEvent(d, new QCloseEvent);
        QTimer::singleShot(0, d, [&, etat, d] {
            // Delivers the waiting close now, so that the state read next is the one after the
            // close was refused.
            QCoreApplication::sendPostedEvents(d, QEvent::Close);
            pendant = etat->EnCours() && !d->isEnabled() && d->isVisible();
            // If this second run were let through, the count of two payments below would no longer
            // be assured.
            etat->Solder();
        });
        etat->Solder();
        // Solder closes the dialog itself when it succeeds; the answer passes on the result it
        // set.
        return d->result();
    });
    EXPECT_TRUE(xSolderHistorique());
    EXPECT_TRUE(resume.startsWith(QStringLiteral("5 échéances cochées, 190,00 €"))) << resume.toStdString();
    EXPECT_TRUE(pendant);
    EXPECT_EQ(FBoites.last(), u"2 règlements de reprise créés et validés.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 2);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES WHERE MONTANT <> REGLE")), 0);
    EXPECT_EQ(FAnnonces.last(), u"FINANCIER.REGLEMENTS_CLIENTS");
}

TEST_F(EcranEcheancier, Inscrits)
{
    InstallerEcransPaiements();
    for (const char* cle : {"FINANCIER.ECHEANCIER_CLIENTS", "FINANCIER.RELANCES_CLIENTS", "FINANCIER.REGLEMENTS_FOURNISSEURS",
                            "FINANCIER.ECHEANCIER_FOURNISSEURS"}) {
        // Built with no parent, so the test owns the view and deletes it. The cast checks that the
        // key leads to a file view and not to some other class.
        auto* v = TxRegistreVues::Classe(QString::fromLatin1(cle))(nullptr);
        EXPECT_NE(dynamic_cast<TxVueFichier*>(v), nullptr) << cle;
        delete v;
    }
}

} // namespace
