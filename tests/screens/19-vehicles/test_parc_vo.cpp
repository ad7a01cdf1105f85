// The vehicle stock list on copies of the model: its columns on the model
// and on an older dossier, its standard layout, the garage vehicles put into
// the stock (all or none), the sale dialog's figures and refusals and the
// document it hands to the editor, the remembered kind of document, the
// sales accounts written together, and the police book's period and request.
#include "core/Connexion.h"
#include "core/FormatNombre.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Modele.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VO.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/ParcVO.h"
#include "screens/19-vehicles/VenteVO.h"
#include "tests/data/vehicles/ParcDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/CompteDeSession.h"
#include "tests/support/Controles.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "report/output/Pdf.h"
#include "report/templates/Destinations.h"
#include "report/templates/Impression.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QDialog>
#include <QListWidget>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// One request to open a sheet, as SurOuvrirFiche received it: the view's key, the record's key and
// the right.
struct TxOuvertureParc {
    QString Vue, Enreg, Droit;
};

// Amounts as the user reads them, whatever blank groups the thousands.
QString EspacesParc(QString t)
{
    // Three replacements, because the separator may be the program's own or either no-break space.
    // The text is taken by value, so the caller's string is untouched.
    t.replace(QChar(SeparateurMilliers), u' ');
    t.replace(QChar(0x00A0), u' ');
    t.replace(QChar(0x202F), u' ');
    return t;
}

// Tests the stock list and its dialogs on an embedded database, at a fixed date and with a known
// session. SetUp replaces two global hooks: one answers dialogs, the other records sheets that
// would have been opened. Real dialogs go to FDialogue, which a test sets before triggering the
// action; message boxes are noted in FBoites and answered yes. Tests then check the recorded
// texts, the requests and the rows in the database. TearDown must undo the hooks, the date and the
// session, which outlive the fixture.
class ParcVOEcran : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // One entry per message box, made of its labels joined by a bar. Tests search it for a
    // sentence with Boites.
    QStringList FBoites;
    QVector<TxOuvertureParc> FOuvertures;
    // Answers the dialogs that are not message boxes; null: mrYes.
    std::function<int(QDialog*)> FDialogue;
    QString FChoix; // typed in a pick dialog

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        LectureFondActive = false;
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // Today is fixed because the police book proposes a period from 1 January to the current
        // day: here 01/01/2025 to 15/03/2025. TearDown puts back a null date.
        DefinirJourCourant(QDate(2025, 3, 15));
        TxReferences::Vider();
        Connecter(true);
        // Sorts dialogs in three steps: pick dialogs by their "Lignes" list, then dialogs handed
        // to FDialogue, then all the rest taken as message boxes. Pick dialogs come first so that
        // one opened from inside FDialogue is still answered here.
        SurMontrerModal = [this](QDialog* d) {
            // A pick dialog: its first row, after typing the text asked for.
            if (auto* lignes = d->findChild<QListWidget*>(QStringLiteral("Lignes"))) {
                auto* filtre = d->findChild<TZov_Champ*>(QStringLiteral("Filtre"));
                if (filtre && !FChoix.isEmpty())
                    Taper(filtre->Edit(), FChoix);
                // Waits for exactly one row, not at least one. A test with several candidates must
                // set FChoix to narrow the list, or the wait runs out and the pick is cancelled.
                if (!Attendre([&] { return lignes->count() == 1; }))
                    return mrCancel;
                lignes->setCurrentRow(0);
                return mrOk;
            }
            // A dialog goes to the test when it has buttons and no TxPastilleDialogue, the mark
            // used here to tell message boxes apart. With no FDialogue set, even a real dialog is
            // noted as a box and answered mrYes.
            if (FDialogue && !d->findChildren<TZov_Bouton*>().isEmpty() && d->findChildren<TxPastilleDialogue*>().isEmpty())
                return FDialogue(d);
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            return mrYes;
        };
        // Notes the request and opens nothing, so a test can check what the editor would be given
        // without running it.
        SurOuvrirFiche = [this](const QString& vue, const QString& enreg, const QString& droit) {
            FOuvertures.push_back({vue, enreg, droit});
        };
    }
    void TearDown() override
    {
        // The window goes before the hooks, the session and the database it may still use while
        // closing.
        FFenetre.reset();
        // These lambdas capture the fixture, so leaving them in place would let the next test call
        // into a destroyed object.
        SurMontrerModal = nullptr;
        SurOuvrirFiche = nullptr;
        SurImprimer = nullptr;
        DefinirJourCourant(QDate());
        Session().Fermer();
        Session().DefinirDroits({});
        Session().DefinirOptions({});
        ForcerZoneDeTravail(QRect());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // An administrator, or a user with only these rights on the stock.
    // Without the rights, purchase prices are not seen either.
    void Connecter(bool admin, const TxDroits& droits = {})
    {
        // The user is inserted on the first call only. A test may connect again with other rights
        // and keeps the same id, hence the same user preferences.
        if (FUtilisateur <= 0)
            Connexion().DansTransaction([this] {
                FUtilisateur = Connexion().ScalaireEntier(
                    QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM) VALUES ('CAMILLE', 'Camille Martin') RETURNING ID_UTILISATEUR"),
                    {}, 0);
            });
        // The previous session is closed before the new one opens, since a test can switch from
        // administrator to restricted user midway.
        Session().Fermer();
        TxUtilisateur u;
        u.Id = FUtilisateur;
        u.Code = QStringLiteral("CAMILLE");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        TxDictionnaireDroits d;
        if (!admin) {
            d.insert(QStringLiteral("VOVN.PARC"), droits);
            Session().DefinirDroits(d);
            // This branch alone sets the options. Connecting as administrator leaves them alone,
            // so a test that goes back to administrator and needs purchase prices must set them
            // itself.
            TxOptionsFines o;
            o.VoitPrixAchat = false;
            o.RemiseMax = -1;
            Session().DefinirOptions(o);
        }
        AlignerCompteSurSession(d);
    }
    // Zero means the user has not been inserted yet.
    int32_t FUtilisateur = 0;
    // Builds the list in a new window and activates it as the shell would. Each call replaces
    // FFenetre, so a view from an earlier call must not be used afterwards.
    TxVueParcVO* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 700);
        auto* v = new TxVueParcVO;
        v->SetCle(QStringLiteral("VOVN.PARC"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    // The column as the list shows it, one text per row in the list's order; hidden or filtered
    // rows are not there.
    static QStringList Valeurs(TxVueParcVO* v, const QString& nom)
    {
        QStringList r;
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            r << v->Source()->Valeur(i, nom);
        return r;
    }
    // A numbered internal transfer charged to the vehicle.
    static void Cession(int32_t idVehicule, const char* total, const char* numero)
    {
        // Both inserts share one transaction, and the id given back by RETURNING links the
        // document to the vehicle. Without that second row the transfer would not be charged to
        // it.
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, DATE_PIECE, TOTAL_HT_NET) "
                                                        "VALUES ('CESINT', ?, CURRENT_DATE, ?) RETURNING ID_PIECE"));
            q->LierPositions({QString::fromLatin1(numero), QVariant::fromValue(M(total))});
            q->Executer();
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ID_VEHICULE) VALUES (?, ?)"),
                                 {q->Champ(0).Entier64(), idVehicule});
        });
    }
    QString Boites() const { return FBoites.join(u'\n'); }
};

TEST_F(ParcVOEcran, ColonnesDuModele)
{
    TxVueParcVO* v = Liste();
    // An exact count: adding or removing a column in the list must be followed here, and in the
    // older dossier's count of 29.
    EXPECT_EQ(v->Source()->Colonnes().size(), 41u);
    for (const char* c : {"NUMERO_POLICE", "NUMERO_VENTE", "RESERVE_POUR", "PRIX_REVIENT", "MARGE_PREVUE"})
        EXPECT_NE(v->Source()->Colonne(QString::fromLatin1(c)), nullptr) << c;
    EXPECT_TRUE(v->Source()->Colonne(QStringLiteral("IMMATRICULATION"))->Protegee);
    // The action keys are part of the contract too: other tests reach the buttons by these names.
    for (const char* b : {"NOUVEAU", "BASCULER", "VENDRE", "COMPTES", "POLICE"})
        EXPECT_TRUE(v->ABouton(QString::fromLatin1(b))) << b;
    // "Vendre ce véhicule…" without a row: told, nothing opened.
    v->ExecuterAction(QStringLiteral("VENDRE"));
    EXPECT_TRUE(Boites().contains(QStringLiteral("Choisissez d'abord le véhicule à vendre dans la liste."))) << Boites().toStdString();
    EXPECT_TRUE(FOuvertures.isEmpty());
}

TEST_F(ParcVOEcran, DossierAncien)
{
    // Must come before Liste, so that the list is built on the older tables.
    SchemaAncienDuParc();
    TxVueParcVO* v = Liste();
    // Twelve fewer than the 41 of the current model, the police number among them.
    EXPECT_EQ(v->Source()->Colonnes().size(), 29u);
    EXPECT_EQ(v->Source()->Colonne(QStringLiteral("NUMERO_POLICE")), nullptr);
    // The dialog would be accepted, so a false result below cannot come from a cancelled dialog:
    // the refusal is due to the older dossier.
    FDialogue = [](QDialog*) { return mrOk; };
    EXPECT_FALSE(xImprimerLivrePolice(nullptr));
    EXPECT_TRUE(Boites().contains(QStringLiteral("Le livre de police arrive avec la mise à jour du dossier : fermez-le et rouvrez-le.")))
        << Boites().toStdString();

    // Without reservations: the order button disabled, always the invoice.
    TxPreferences::EcrireUtilisateur(FUtilisateur, QStringLiteral("VOVN.PREPARER"), QStringLiteral("COMMANDE"));
    const int32_t id = EnParc(QStringLiteral("OL-500-DD"), ParcOccasion(M("5000"), M("6000")));
    // The stored preference asks for an order, yet the dialog must fall back on the invoice.
    // PoserChoix(true) further down must not get round this either.
    TxBoiteVente b(id);
    EXPECT_FALSE(b.Commande());
    EXPECT_FALSE(b.BtCommande()->isEnabled());
    EXPECT_EQ(b.BtPreparer()->Libelle(), QStringLiteral("Préparer la facture"));
    b.PoserChoix(true);
    EXPECT_FALSE(b.Commande());
}

TEST_F(ParcVOEcran, SansLesPrixDAchat)
{
    // A user who may not see purchase prices gets no such column at all.
    Connecter(false, TxDroits{dVoir, dCreer, dModifier});
    ASSERT_FALSE(Session().VoitPrixAchat());
    TxVueParcVO* v = Liste();
    // The columns must be absent, not just hidden, or the user could bring them back from the
    // list's layout. The cost price and the margin count too, since the purchase price can be
    // worked out from them.
    for (const char* c : {"PRIX_ACHAT", "CESSIONS", "PRIX_REVIENT", "MARGE_PREVUE"})
        EXPECT_EQ(v->Source()->Colonne(QString::fromLatin1(c)), nullptr) << c;
    EXPECT_NE(v->Source()->Colonne(QStringLiteral("PRIX_VENTE_TTC")), nullptr);
    // Nor in the transfer dialog, whose other cells keep their place.
    TxVehicule garage = Vehicule(QStringLiteral("GA-777-GA"));
    garage.AcheteA = QStringLiteral("Enchères du Centre");
    garage.PrixAchat = M("4200");
    TxVehicules::Enregistrer(garage);
    // The same dialog is built twice, first by the restricted user and then by one who sees
    // purchase prices. Only the price column may differ between the two.
    for (bool voit : {false, true}) {
        if (voit) {
            Connecter(true);
            TxOptionsFines o;
            o.VoitPrixAchat = true;
            o.RemiseMax = -1;
            Session().DefinirOptions(o);
        }
        TxBoiteBascule b;
        QStringList titres, cellules;
        for (int c = 0; c < b.Tab()->Colonnes().size(); ++c) {
            titres << b.Tab()->Colonnes()[c].Titre;
            cellules << b.Tab()->OnLireCellule(nullptr, 0, c);
        }
        EXPECT_EQ(titres.contains(QStringLiteral("Prix d'achat")), voit) << titres.join(u',').toStdString();
        // The plate stays in cell 1 and the seller in the last one in both passes: a removed price
        // column must not shift the values under the wrong titles.
        EXPECT_EQ(cellules.value(1), QStringLiteral("GA-777-GA"));
        EXPECT_EQ(cellules.last(), QStringLiteral("Enchères du Centre"));
        // Looks for the end of 4 200,00 only, so the test does not depend on which blank groups
        // the thousands.
        EXPECT_EQ(cellules.join(u'|').contains(QStringLiteral("200,00")), voit) << cellules.join(u'|').toStdString();
    }
}

TEST_F(ParcVOEcran, DispositionStandard)
{
    // Bought for 8000 and offered at 7000: the expected margin is negative, which the check on the
    // minus sign needs.
    EnParc(QStringLiteral("BB-222-BB"), ParcOccasion(M("8000"), M("7000")));
    const int32_t vendu = EnParc(QStringLiteral("AA-111-AA"), ParcOccasion(M("5000"), M("9000")));
    // Marked as sold directly in the table, so that the default filter has one vehicle to hide and
    // one to keep.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU', DATE_SORTIE = CURRENT_DATE WHERE ID_VOVN = ?"), {vendu});
    TxVueParcVO* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; })) << v->Source()->NbLignes();
    EXPECT_EQ(v->Source()->Valeur(0, QStringLiteral("IMMATRICULATION")), QStringLiteral("BB-222-BB"));
    EXPECT_EQ(v->Source()->Colonne(QStringLiteral("EN_STOCK"))->Filtre, QStringLiteral("Oui"));
    EXPECT_TRUE(v->Disposition()->Options.AvecTotaux);
    ASSERT_FALSE(v->Source()->Tris().isEmpty());
    EXPECT_EQ(v->Source()->Tris()[0].Colonne, QStringLiteral("DATE_ENTREE"));
    EXPECT_TRUE(v->Source()->Valeur(0, QStringLiteral("MARGE_PREVUE")).startsWith(u'-'));
    // The rules are searched through the whole list, so their order is free. Each must match on
    // all its parts: column, operator, value, colour and target, a full row for gris and a single
    // cell for rouge.
    bool gris = false, rouge = false;
    for (const auto& r : v->Disposition()->Regles()) {
        gris = gris || (r->Colonne == QStringLiteral("EN_STOCK") && r->Operateur == orEgal && r->Valeur == QStringLiteral("Non")
                        && r->Texte == int32_t(Couleurs().TexteFaible) && r->Cible == crLigne);
        rouge = rouge || (r->Colonne == QStringLiteral("MARGE_PREVUE") && r->Operateur == orInferieur
                          && r->Valeur == QStringLiteral("0") && r->Texte == int32_t(Couleurs().Danger) && r->Cible == crCellule);
    }
    EXPECT_TRUE(gris);
    EXPECT_TRUE(rouge);
    // The filter cleared: the sold one, muted.
    v->Source()->Colonne(QStringLiteral("EN_STOCK"))->Filtre.clear();
    // Clearing the filter does not reload the rows by itself here; the refresh does.
    v->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 2; }));
    QStringList statuts = Valeurs(v, QStringLiteral("STATUT"));
    EXPECT_TRUE(statuts.contains(QStringLiteral("Vendu"))) << statuts.join(u',').toStdString();
    for (int i = 0; i < 2; ++i) {
        // StyleLigne receives the usual colours and changes them in place. An untouched texte
        // therefore means that no rule applied to the row.
        TColor fond = Couleurs().Surface, texte = Couleurs().Texte;
        bool gras = false;
        v->Grille()->StyleLigne(i, i, fond, texte, gras);
        const bool sorti = v->Source()->Valeur(i, QStringLiteral("STATUT")) == QStringLiteral("Vendu");
        // Checked both ways: the sold vehicle must be muted and the one in stock must not be.
        EXPECT_EQ(texte == Couleurs().TexteFaible, sorti) << i;
    }
}

TEST_F(ParcVOEcran, VehiculesDuGarageMisAuParc)
{
    CompteurPolice(QString(), 5, 6);
    const int32_t a = Stocker(QStringLiteral("AA-111-AA"));
    const int32_t b = Stocker(QStringLiteral("BB-222-BB"));
    // The first of four vehicles that must not be offered: this one has a customer, the next is
    // inactive, the third is flagged out of the customer fleet and the last is already in stock.
    Stocker(QStringLiteral("CL-333-CL"), Client(QStringLiteral("DURAND"), QStringLiteral("Durand Léa")));
    TxVehicule inactif = Vehicule(QStringLiteral("IN-444-IN"));
    inactif.Actif = false;
    TxVehicules::Enregistrer(inactif);
    const int32_t hors = Stocker(QStringLiteral("HO-555-HO"));
    Ecrire(QStringLiteral("UPDATE VEHICULES SET HORS_PARC_CLIENT = TRUE WHERE ID_VEHICULE = ?"), {hors});
    EnParc(QStringLiteral("DE-666-JA"));
    {
        TxBoiteBascule boite;
        QVector<int32_t> offerts;
        for (const TxVehiculeABasculer& x : boite.Vehicules())
            offerts << x.Id;
        // Compares the order as well as the content; the rows ticked further down count on it.
        EXPECT_EQ(offerts, (QVector<int32_t>{a, b}));
        EXPECT_FALSE(boite.BtValider()->isEnabled());
        QString message;
        // A write outside the tick column is refused, so a plate cannot be edited from this table.
        EXPECT_FALSE(boite.Tab()->OnEcrireCellule(nullptr, 0, 1, QStringLiteral("1"), message));
        EXPECT_TRUE(boite.Tab()->OnEcrireCellule(nullptr, 0, 0, QStringLiteral("1"), message));
        boite.Cocher(1, true);
        // There are only two rows, so row 7 does not exist. It must be ignored: the label still
        // says two and Choisis gives two ids.
        boite.Cocher(7, true);
        EXPECT_EQ(boite.EtiNombre()->Texte(), QStringLiteral("2 véhicules cochés"));
        EXPECT_TRUE(boite.BtValider()->isEnabled());
        EXPECT_EQ(boite.Genre(), QStringLiteral("VO"));
        EXPECT_EQ(boite.Choisis(), (QVector<int32_t>{a, b}));
    }

    TxVueParcVO* v = Liste();
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 1; }));
    // Ticks all the rows offered, then accepts. A dialog without the expected table is cancelled,
    // so the test fails on the row count instead of crashing on a null pointer.
    FDialogue = [](QDialog* d) {
        auto* tab = d->findChild<TZov_Tableau*>(QStringLiteral("Vehicules"));
        if (!tab)
            return mrCancel;
        QString m;
        for (int l = 0; l < tab->NbLignes(); ++l)
            tab->OnEcrireCellule(nullptr, l, 0, QStringLiteral("1"), m);
        return mrOk;
    };
    QTest::mouseClick(v->Bouton(QStringLiteral("BASCULER")), Qt::LeftButton);
    // One vehicle already in stock plus the two just ticked makes three.
    ASSERT_TRUE(Attendre([&] { return v->Source()->NbLignes() == 3; })) << Boites().toStdString();
    for (int32_t id : {a, b}) {
        const TxVehiculeParc r = TxParcVO::LireEnStock(id);
        EXPECT_EQ(r.Statut, QStringLiteral("PREPARATION"));
        EXPECT_EQ(r.Genre, QStringLiteral("VO"));
        EXPECT_EQ(r.TypeTva, QStringLiteral("MARGE"));
        EXPECT_FALSE(r.NumeroPolice.isEmpty());
    }
    // Both were added in one go, and each must still get its own police number.
    EXPECT_NE(TxParcVO::LireEnStock(a).NumeroPolice, TxParcVO::LireEnStock(b).NumeroPolice);
}

TEST_F(ParcVOEcran, MiseAuParcToutOuRien)
{
    const int32_t a = Stocker(QStringLiteral("AA-111-AA"));
    const int32_t b = Stocker(QStringLiteral("BB-222-BB"));
    const int32_t c = Stocker(QStringLiteral("CC-333-CC"));
    // Ticks the three vehicles, then puts b in the stock before accepting. The dialog's choice is
    // then out of date when it is written, as with two users at once.
    FDialogue = [&](QDialog* d) {
        auto* tab = d->findChild<TZov_Tableau*>(QStringLiteral("Vehicules"));
        if (!tab)
            return mrCancel;
        QString m;
        for (int l = 0; l < tab->NbLignes(); ++l)
            tab->OnEcrireCellule(nullptr, l, 0, QStringLiteral("1"), m);
        // Another workstation puts the second one into the stock meanwhile.
        TxParcVO::Basculer(b, QStringLiteral("VO"));
        return mrOk;
    };
    // The count of vehicles added: 0 because one refusal cancels the whole batch, not 2 for those
    // that could have passed.
    EXPECT_EQ(xBasculerDansLeParc(), 0);
    EXPECT_TRUE(Boites().contains(QStringLiteral("ce véhicule est déjà dans le parc VO/VN."))) << Boites().toStdString();
    // The vehicle listed before b must not stay in the stock either, and the one after it must not
    // be added.
    EXPECT_EQ(TxParcVO::LireEnStock(a).Id, 0);
    EXPECT_EQ(TxParcVO::LireEnStock(c).Id, 0);
    // The single row is the one Basculer wrote from inside the dialog.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM VOVN_VEHICULES")), 1);

    // Without the right to create, nothing opens.
    Connecter(false, TxDroits{dVoir, dModifier});
    TxVueParcVO* v = Liste();
    bool ouvert = false;
    FDialogue = [&](QDialog*) {
        ouvert = true;
        return mrCancel;
    };
    // Runs the action directly instead of clicking, so the right has to be checked by the action
    // and not just by the state of the button.
    v->ExecuterAction(QStringLiteral("BASCULER"));
    EXPECT_FALSE(ouvert);
}

TEST_F(ParcVOEcran, ChiffresDeLaVente)
{
    CodeTva(QStringLiteral("N20"), 20, true);
    TxVehiculeParc p = ParcOccasion(M("8000"), M("10000"));
    p.TauxTvaMarge = 20;
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), p);
    // Two transfers, to check that they are added up: the cost price is 8000 + 300 + 200 = 8500.
    Cession(TxParcVO::Lire(id).IdVehicule, "300", "CI-1");
    Cession(TxParcVO::Lire(id).IdVehicule, "200", "CI-2");
    TxBoiteVente b(id);
    // The tax is taken on the gap between sale and purchase prices alone, and the transfers come
    // off afterwards: (10000 - 8000) / 1.20 = 1666.67, less 500 = 1166.67. Taking 20 % out of
    // 10000 - 8500 would give 1250 instead.
    EXPECT_EQ(EspacesParc(b.EtiChiffres()->Texte()), QStringLiteral("Prix de revient 8 500,00 € · Marge HT 1 166,67 €"));
    // The price wiped out as the user does it.
    b.NbPrix()->Edit()->selectAll();
    // Goes through the keyboard because an emptied field is not a price of zero: the margin must
    // disappear, not turn into a loss.
    QTest::keyClick(b.NbPrix()->Edit(), Qt::Key_Backspace);
    EXPECT_EQ(EspacesParc(b.EtiChiffres()->Texte()), QStringLiteral("Prix de revient 8 500,00 €"));

    // Without the right to see purchase prices the line stays empty.
    Connecter(false, TxDroits{dVoir, dModifier});
    // A new dialog is built after the change of user, so that it reads the new session's rights.
    TxBoiteVente c(id);
    EXPECT_TRUE(c.EtiChiffres()->Texte().isEmpty());
}

TEST_F(ParcVOEcran, RefusDeLaVente)
{
    const int32_t acheteur = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    const int32_t reserve = EnParc(QStringLiteral("RE-100-RE"), ParcOccasion(M("5000"), M("6000")));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'RESERVE', RESERVE_POUR = 'Durand Léa', NUMERO_COMMANDE = 'BC-7', "
                          "ID_PIECE_COMMANDE = 99 WHERE ID_VOVN = ?"),
           {reserve});
    // The refusal comes from the constructor, before anything is shown. Its sentence quotes the
    // customer and the order number stored on the vehicle, so both columns must be filled for this
    // case.
    EXPECT_EQ(Refus<EZov>([&] { TxBoiteVente b(reserve); }),
              QStringLiteral("Ce véhicule est réservé pour Durand Léa par le bon de commande BC-7 : ouvrez ce bon de commande et "
                             "transférez-le en facture."));
    const int32_t vendu = EnParc(QStringLiteral("VE-200-VE"), ParcOccasion(M("5000"), M("6000")));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET STATUT = 'VENDU' WHERE ID_VOVN = ?"), {vendu});
    EXPECT_EQ(Refus<EZov>([&] { TxBoiteVente b(vendu); }), QStringLiteral("Ce véhicule est déjà vendu."));

    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("6000")));
    // No buyer: refused, the dialog comes back with its entries.
    int vues = 0;
    // Called twice by a single xVendreVehicule: the first answer gives a price but no buyer and is
    // refused, the second must find the 6500 still there and adds the buyer.
    FDialogue = [&](QDialog* d) {
        auto* prix = d->findChild<TZov_Nombre*>(QStringLiteral("Prix"));
        if (!prix)
            return mrCancel;
        ++vues;
        if (vues == 1) {
            prix->SetValeur(6500);
            return mrOk;
        }
        EXPECT_DOUBLE_EQ(prix->Valeur(), 6500);
        // The buyer through its search dialog.
        auto* liste = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Acheteur"));
        // The text the pick dialog will type in its filter; it must be set before the click, which
        // opens and answers that dialog at once.
        FChoix = QStringLiteral("martin");
        QTest::mouseClick(liste, Qt::LeftButton, {}, liste->RectBouton().center());
        EXPECT_EQ(liste->DonneeCourante(), acheteur);
        return mrOk;
    };
    EXPECT_TRUE(xVendreVehicule(id));
    EXPECT_EQ(vues, 2);
    EXPECT_TRUE(Boites().contains(QStringLiteral("choisissez l'acheteur."))) << Boites().toStdString();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VENTES.COMMANDES.FICHE"));
    // The record key starts with ATTENTE: instead of being a database id, because the document is
    // only waiting for the editor and has no row yet.
    EXPECT_TRUE(FOuvertures[0].Enreg.startsWith(QStringLiteral("ATTENTE:"))) << FOuvertures[0].Enreg.toStdString();
    // Nothing written before the editor's own save.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE IN ('CDECLI', 'FACCLI')")), 0);
    // The kind of document is remembered per user as soon as the sale is prepared, even though no
    // document has been saved.
    EXPECT_EQ(TxPreferences::LireUtilisateur(FUtilisateur, QStringLiteral("VOVN.PREPARER"), QString()), QStringLiteral("COMMANDE"));

    // An order's deposit above its total.
    TxBoiteVente b(id);
    b.PoserAcheteur(acheteur);
    b.PoserChoix(true);
    ASSERT_TRUE(b.Commande());
    b.NbPrix()->SetValeur(6000);
    b.NbAcompte()->SetValeur(7000);
    // 7000 asked on a total of 6000. The check belongs to Preparer, so setting the amounts raises
    // nothing.
    EXPECT_EQ(Refus<EZov>([&] { b.Preparer(); }), QStringLiteral("L'acompte demandé dépasse le total du bon de commande."));
}

TEST_F(ParcVOEcran, ChoixDuDocumentRetenu)
{
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("6000")));
    const int32_t acheteur = Client(QStringLiteral("MARTIN"), QStringLiteral("Martin Paul"));
    {
        // No preference stored yet: on the current model the dialog starts on the order, with its
        // deposit field shown.
        TxBoiteVente b(id);
        EXPECT_TRUE(b.Commande());
        EXPECT_TRUE(b.BtCommande()->isEnabled());
        EXPECT_EQ(b.BtPreparer()->Libelle(), QStringLiteral("Préparer le bon de commande"));
        EXPECT_EQ(b.EtiDate()->Texte(), QStringLiteral("Date du bon"));
        EXPECT_FALSE(b.NbAcompte()->isHidden());
    }
    // « La facture » chosen in the dialog: an invoice, and it comes back next time.
    FDialogue = [&](QDialog* d) {
        auto* facture = d->findChild<TZov_Bouton*>(QStringLiteral("Facture"));
        auto* liste = d->findChild<TZov_ListeDeroulante*>(QStringLiteral("Acheteur"));
        if (!facture || !liste)
            return mrCancel;
        QTest::mouseClick(facture, Qt::LeftButton);
        EXPECT_EQ(d->findChild<TZov_Bouton*>(QStringLiteral("Preparer"))->Libelle(), QStringLiteral("Préparer la facture"));
        EXPECT_TRUE(d->findChild<TZov_Nombre*>(QStringLiteral("Acompte"))->isHidden());
        // No FChoix is set: there is a single customer, so the pick dialog has the one row it
        // waits for.
        QTest::mouseClick(liste, Qt::LeftButton, {}, liste->RectBouton().center());
        EXPECT_EQ(liste->DonneeCourante(), acheteur);
        return mrOk;
    };
    ASSERT_TRUE(xVendreVehicule(id)) << Boites().toStdString();
    ASSERT_EQ(FOuvertures.size(), 1);
    EXPECT_EQ(FOuvertures[0].Vue, QStringLiteral("VENTES.FACTURES.FICHE"));
    EXPECT_EQ(TxPreferences::LireUtilisateur(FUtilisateur, QStringLiteral("VOVN.PREPARER"), QString()), QStringLiteral("FACTURE"));
    // A new dialog must start on the invoice, reading the preference the sale has just stored.
    EXPECT_FALSE(TxBoiteVente(id).Commande());
    (void)acheteur;
}

TEST_F(ParcVOEcran, ComptesDeVente)
{
    // Stored beforehand so that the dialog has one account to show and, further down, one to
    // clear.
    TxPreferences::Ecrire(QStringLiteral("VOVN.COMPTE_VN"), QStringLiteral("707100"));
    FDialogue = [](QDialog* d) {
        auto* vo = d->findChild<TZov_Champ*>(QStringLiteral("CompteVO"));
        auto* vn = d->findChild<TZov_Champ*>(QStringLiteral("CompteVN"));
        auto* reprise = d->findChild<TZov_Champ*>(QStringLiteral("CompteReprise"));
        if (!vo || !vn || !reprise)
            return mrCancel;
        EXPECT_EQ(vn->Texte(), QStringLiteral("707100"));
        // The three fields cover three cases: blanks around a value are trimmed, a filled account
        // is emptied, a missing one is added.
        vo->SetTexte(QStringLiteral("  707200 "));
        vn->SetTexte(QString());
        reprise->SetTexte(QStringLiteral("707300"));
        return mrOk;
    };
    xComptesDeVente();
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("VOVN.COMPTE_VO"), QString()), QStringLiteral("707200"));
    // An emptied field must replace the old 707100; skipping blank entries would leave that
    // account in use.
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("VOVN.COMPTE_VN"), QString()), QString());
    EXPECT_EQ(TxPreferences::Lire(QStringLiteral("VOVN.COMPTE_REPRISE"), QString()), QStringLiteral("707300"));
}

TEST_F(ParcVOEcran, LivreDePolice)
{
    // One vehicle in stock without a number: the singular sentence.
    const int32_t id = EnParc(QStringLiteral("AB-123-CD"), ParcOccasion(M("5000"), M("6000")));
    // Without a number this vehicle stays out of the book but is counted in the dialog's sentence.
    // Its date lies within the period, so the missing number is what leaves it out.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET NUMERO_POLICE = NULL, DATE_ENTREE = '2025-02-01' WHERE ID_VOVN = ?"), {id});
    const int32_t numerote = EnParc(QStringLiteral("GH-456-JK"), ParcOccasion(M("7000"), M("8000")));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_ENTREE = '2025-02-10' WHERE ID_VOVN = ?"), {numerote});
    {
        TxBoiteLivrePolice b;
        EXPECT_EQ(b.DtDu()->Valeur(), DateHeure::Depuis(2025, 1, 1));
        EXPECT_EQ(b.DtAu()->Valeur(), DateHeure::Depuis(2025, 3, 15));
        EXPECT_EQ(b.EtiSansNumero()->Texte(),
                  QStringLiteral("1 véhicule en stock n'a pas encore de numéro : il n'est pas au livre. Une fiche ouverte puis "
                                 "enregistrée prend le numéro suivant, ou celui que vous y tapez."));
    }
    QVector<TxDemandeImpression> demandes;
    // Catches the print request in place of the print gateway. The lambda refers to a local list,
    // and TearDown removes it before another test can call it.
    SurImprimer = [&](const TxDemandeImpression& d) { demandes << d; };
    struct Cas {
        QDate Du, Au;
        bool Imprime;
    };
    // An end before the start, a blank start, then a valid period. The first two must be refused
    // with the same sentence.
    for (const Cas& c : {Cas{QDate(2025, 12, 31), QDate(2025, 1, 1), false}, Cas{QDate(), QDate(2025, 1, 1), false},
                         Cas{QDate(2025, 1, 1), QDate(2025, 3, 15), true}}) {
        FBoites.clear();
        FDialogue = [&](QDialog* d) {
            auto* du = d->findChild<TZov_Date*>(QStringLiteral("Du"));
            auto* au = d->findChild<TZov_Date*>(QStringLiteral("Au"));
            if (!du || !au)
                return mrCancel;
            // An empty DateHeure stands for a field left blank by the user.
            du->SetValeur(c.Du.isValid() ? DateHeure::Depuis(c.Du) : DateHeure());
            au->SetValeur(DateHeure::Depuis(c.Au));
            return mrOk;
        };
        EXPECT_EQ(xImprimerLivrePolice(nullptr), c.Imprime) << c.Du.toString().toStdString();
        if (!c.Imprime)
            EXPECT_TRUE(Boites().contains(
                QStringLiteral("Indiquez la période : une date de début, et une date de fin qui ne la précède pas.")))
                << Boites().toStdString();
    }
    // Three attempts, one request: the two refused periods must not reach the printer.
    ASSERT_EQ(demandes.size(), 1);
    const TxDemandeImpression& d = demandes[0];
    EXPECT_EQ(d.TypeEdition, QStringLiteral("VOVN_LIVRE_POLICE"));
    EXPECT_EQ(d.Titre, QStringLiteral("LIVRE DE POLICE"));
    EXPECT_EQ(d.Selection, QStringLiteral("Véhicules entrés du 01/01/2025 au 15/03/2025"));
    EXPECT_EQ(d.Table, QStringLiteral("V_VOVN_LIVRE_POLICE"));
    // The dates stay as parameters and are given apart in Valeurs, in the order of the question
    // marks: start, then end.
    EXPECT_EQ(d.Sql, QStringLiteral("SELECT * FROM V_VOVN_LIVRE_POLICE WHERE DATE_ENTREE BETWEEN ? AND ?"));
    EXPECT_EQ(d.OrdreSql, QStringLiteral(" ORDER BY NUMERO_TRI, DATE_ENTREE, ID_VOVN"));
    EXPECT_EQ(d.Valeurs, (QVariantList{QDate(2025, 1, 1), QDate(2025, 3, 15)}));
    const QStringList noms = d.NomsEnClair.split(u'\n');
    // One line per column, as NAME=label. The part before the equals sign must be a real column of
    // the view, which the loop at the end checks.
    ASSERT_EQ(noms.size(), 24);
    EXPECT_EQ(noms.first(), QStringLiteral("NUMERO_POLICE=N° livre de police"));
    EXPECT_EQ(noms.last(), QStringLiteral("PRIX_VENTE=Prix de vente TTC"));
    // The request runs on the dossier: every named column is in the view.
    auto q = Connexion().Requete(d.Sql + d.OrdreSql);
    q->LierPositions(d.Valeurs);
    ASSERT_TRUE(q->Ouvrir());
    for (const QString& n : noms)
        EXPECT_NO_THROW(q->Champ(n.section(u'=', 0, 0))) << n.toStdString();
    // The numbered vehicle comes first although the other one entered earlier: without a number,
    // that one is not in the view.
    EXPECT_EQ(q->Champ(QStringLiteral("IMMATRICULATION")).Texte(), QStringLiteral("GH-456-JK"));
}

TEST_F(ParcVOEcran, LivreDePoliceEnPdf)
{
    // The factory template rendered through the real print gateway.
    EXIGER_PROGRAMME("pdftotext");
    const int32_t id = EnParc(QStringLiteral("MN-789-PQ"), ParcOccasion(M("5000"), M("6000")));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_ENTREE = '2025-02-01' WHERE ID_VOVN = ?"), {id});
    const QString police = TxParcVO::Lire(id).NumeroPolice;
    ASSERT_FALSE(police.isEmpty());
    TxReglagesEssai reglages;
    // The templates are read from the source tree, so ZOV_RACINE must point at its root for the
    // test to find them.
    report::InstallerModelesUsine(reglages.Modeles(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
    InstallerImpression();
    QByteArray pdf;
    // Takes the place of the preview window: renders the same context and keeps the PDF in memory.
    report::xRappelApercu = [&](const report::TxContexteEdition& c) {
        const auto document = report::RendreDocument(c, report::TxDestination(report::rdApercu));
        pdf = report::PdfEnOctets(document.get(), report::DossierImagesContexte(c));
    };
    FDialogue = [](QDialog* d) {
        auto* du = d->findChild<TZov_Date*>(QStringLiteral("Du"));
        auto* au = d->findChild<TZov_Date*>(QStringLiteral("Au"));
        if (!du || !au)
            return mrCancel;
        du->SetValeur(DateHeure::Depuis(2025, 1, 1));
        au->SetValeur(DateHeure::Depuis(2025, 3, 15));
        return mrOk;
    };
    EXPECT_TRUE(xImprimerLivrePolice(nullptr));
    // Cleared while pdf still exists, because the callback writes into that local variable.
    report::xRappelApercu = nullptr;
    RetirerImpression();
    // Checked before pdftotext is started: an empty result is then reported with the message
    // boxes, which usually say why.
    ASSERT_TRUE(pdf.startsWith("%PDF")) << FBoites.join(u'\n').toStdString();
    QProcess p;
    // The two dashes make pdftotext read from standard input and write to standard output, so no
    // temporary file is needed.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-"), QStringLiteral("-")});
    p.write(pdf);
    // Marks the end of the input. Without it pdftotext would keep waiting for more and the 30
    // seconds would run out.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString texte = QString::fromUtf8(p.readAllStandardOutput());
    EXPECT_TRUE(texte.contains(QStringLiteral("MN-789-PQ"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(police)) << texte.toStdString();
}

} // namespace

namespace {

// The book's template previewed without its screen: the period the print
// proposes (from 1 January to today), else the year of the last entry; no
// entry at all, the sentence says so.
TEST_F(ParcVOEcran, LApercuDuLivreSansLEcran)
{
    TxDemandeImpression d;
    // Removes the entry date from all the rows, so the first call has no last entry to fall back
    // on.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_ENTREE = NULL"), {});
    EXPECT_FALSE(DemandeApercuLivrePolice(d));

    const int32_t id = EnParc(QStringLiteral("AP-123-RC"), ParcOccasion(M("5000"), M("6000")));
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_ENTREE = '2025-02-01' WHERE ID_VOVN = ?"), {id});
    // An entry on 1 February 2025 falls within the proposed period, so the preview must build the
    // same request as the print dialog for those dates.
    ASSERT_TRUE(DemandeApercuLivrePolice(d));
    const TxDemandeImpression proposee = DemandeLivrePolice(DateHeure::Depuis(2025, 1, 1), DateHeure::Depuis(2025, 3, 15));
    EXPECT_EQ(d.Sql, proposee.Sql);
    EXPECT_EQ(d.Valeurs, proposee.Valeurs);
    EXPECT_EQ(d.NomsEnClair, proposee.NomsEnClair);

    // Nothing entered this year yet: the year of the last entry, whole.
    Ecrire(QStringLiteral("UPDATE VOVN_VEHICULES SET DATE_ENTREE = '2024-06-10' WHERE ID_VOVN = ?"), {id});
    ASSERT_TRUE(DemandeApercuLivrePolice(d));
    // The last entry is on 10 June 2024, so the period is the whole of 2024, up to 31 December and
    // not to the day of that entry.
    EXPECT_EQ(d.Valeurs, (QVariantList{QVariant(QDate(2024, 1, 1)), QVariant(QDate(2024, 12, 31))}));
}

} // namespace
