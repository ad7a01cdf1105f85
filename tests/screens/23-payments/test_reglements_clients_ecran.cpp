// The customer payments list: the state and what is set on documents read
// per row, a provisional payment that « Annuler… » sends back to its entry,
// a validated one cancelled by its opposite, the base's delete refused.
#include "core/Preferences.h"
#include "core/Session.h"
#include "screens/23-payments/Paiements.h"
#include "data/lists/Source.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/ReglementsClients.h"
#include "tests/data/payments/EncaissementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>

#include <algorithm>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

class EcranReglementsClients : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("ADMIN");
        u.EstAdmin = true;
        Session().Ouvrir(u);
        TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.PERIODE_PIECES"), QStringLiteral("0"));
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            if (QLineEdit* l = d->findChild<QLineEdit*>(); l && !FMotif.isEmpty())
                l->setText(FMotif);
            const auto boutons = d->findChildren<TZov_Bouton*>();
            if (boutons.size() == 1)
                return boutons[0]->ModalResult();
            return FReponse;
        };
    }
    void TearDown() override
    {
        FFenetre.reset();
        SurMontrerModal = nullptr;
        SurDeposerDesReglements = nullptr;
        SurDonneesChangees = nullptr;
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    TxVueReglementsClients* Liste()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(1400, 500);
        auto* v = new TxVueReglementsClients;
        v->SetCle(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
        FFenetre->Montrer(v);
        v->Activer();
        QCoreApplication::processEvents();
        return v;
    }
    static int Ligne(TxVueFichier* v, const QString& numero)
    {
        for (int i = 0; i < v->Source()->NbLignes(); ++i)
            if (v->Source()->Valeur(i, QStringLiteral("NUMERO")) == numero)
                return i;
        return -1;
    }
    static QString Numero(qint64 id)
    {
        return Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                          {Id64(id)}, QString());
    }
    // The text colour of a row and that of its state cell, as painted.
    static std::pair<TColor, TColor> StyleEtat(TxVueReglementsClients* v, int l)
    {
        TColor fond = clNone, ligne = clNone, cellule = clNone;
        bool gras = false;
        v->Grille()->StyleLigne(v->Grille()->AffichageDeLigne(l), l, fond, ligne, gras);
        const int n = v->Source()->NbColonnesVisibles();
        for (int i = 0; i < n; ++i)
            if (v->Source()->ColonneVisible(i)->Nom == QLatin1String("ETAT"))
                v->Grille()->StyleCellule(l, i, v->Source()->Valeur(l, QStringLiteral("ETAT")), fond, cellule, gras);
        return {ligne, cellule};
    }
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QStringList FBoites;
    QString FMotif;
    int FReponse = int(mrCancel);
};

TEST_F(EcranReglementsClients, EtatsEtPoses)
{
    const int32_t client = Tiers(QStringLiteral("CRG"));
    const int32_t service = Article(QStringLiteral("SERVICE"));
    TxEnTete e;
    e.Type = QStringLiteral("FACCLI");
    e.Numero = QStringLiteral("FA-RG1");
    e.IdTiers = client;
    const qint64 piece = Document(e, {{"100", 20, service}});
    const qint64 echeance = EcheanceDe(piece, client, M("120"));
    TxReglementEcrit p;
    p.Montant = "120";
    p.IdTiers = client;
    const qint64 provisoire = ReglementEcrit(p);
    Poser(provisoire, echeance, "80");
    TxReglementEcrit v = p;
    v.Montant = "40";
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);

    TxVueReglementsClients* liste = Liste();
    const int l = Ligne(liste, Numero(provisoire));
    ASSERT_GE(l, 0);
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT")), u"Provisoire");
    EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("PIECES")), u"FA-RG1");
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Validé");

    // A provisional payment is not cancelled.
    liste->Grille()->AllerA(l);
    liste->ClicAnnuler();
    EXPECT_EQ(FBoites.last(), u"Un règlement provisoire ne s'annule pas : ouvrez-le, il se corrige ou se supprime.");
}

TEST_F(EcranReglementsClients, CouleursDesEtats)
{
    const int32_t client = Tiers(QStringLiteral("CRC"));
    TxReglementEcrit p;
    p.IdTiers = client;
    const qint64 remis = ReglementEcrit(p);
    const qint64 provisoire = ReglementEcrit(p);
    TxReglementEcrit v = p;
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);
    const qint64 annule = ReglementEcrit(v);
    TxReglements::Annuler(annule, QStringLiteral("Erreur"), DateHeure());
    // A cheque in a deposit that is not validated yet, as a slip being prepared leaves it.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BRC', 'Banque des couleurs')"));
        const qint64 remise = Connexion().ScalaireInt64(
            QStringLiteral("INSERT INTO REMISES_BANQUE (NUMERO, DATE_REMISE, ID_BANQUE) SELECT 'RQ-C1', CURRENT_DATE, ID_BANQUE "
                           "FROM BANQUES WHERE CODE = 'BRC' RETURNING ID_REMISE"),
            {}, 0);
        Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET ID_REMISE = ? WHERE ID_REGLEMENT = ?"),
                             {Id64(remise), Id64(remis)});
    });

    TxVueReglementsClients* liste = Liste();
    const TColor faible = Couleurs().TexteFaible, accent = Couleurs().Accent;
    struct Cas {
        qint64 id;
        const char16_t* etat;
        const char* code;
        bool estompee, accentuee;
    };
    const Cas cas[] = {
        {remis, u"Remis en banque", "PROVISOIRE", false, true},
        {provisoire, u"Provisoire", "PROVISOIRE", false, true},
        {valide, u"Validé", "VALIDE", false, false},
        {annule, u"Annulé", "ANNULE", true, false},
    };
    for (const Cas& c : cas) {
        const int l = Ligne(liste, Numero(c.id));
        ASSERT_GE(l, 0) << c.code;
        EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT")), QString::fromUtf16(c.etat));
        EXPECT_EQ(liste->Source()->Valeur(l, QStringLiteral("ETAT_CODE")), QLatin1String(c.code));
        const auto [ligne, cellule] = StyleEtat(liste, l);
        EXPECT_EQ(ligne == faible, c.estompee) << c.code;
        EXPECT_EQ(cellule == accent, c.accentuee) << c.code;
    }
    // The cancelling payment is a row of its own.
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT NATURE FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(annule)},
                                         QString()),
              u"ANNULATION");
}

TEST_F(EcranReglementsClients, ValideAnnuleParSonOppose)
{
    const int32_t client = Tiers(QStringLiteral("CRA"));
    TxReglementEcrit v;
    v.Montant = "40";
    v.IdTiers = client;
    v.Geste = QStringLiteral("SAISIE");
    const qint64 valide = ReglementEcrit(v);
    TxVueReglementsClients* liste = Liste();
    const int l = Ligne(liste, Numero(valide));
    ASSERT_GE(l, 0);
    liste->Grille()->AllerA(l);
    FMotif = QStringLiteral("Chèque sans provision");
    FReponse = int(mrOk);
    liste->ClicAnnuler();
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_ANNULE = ?"), {Id64(valide)}),
              1)
        << FBoites.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(liste->Source()->Valeur(Ligne(liste, Numero(valide)), QStringLiteral("ETAT")), u"Annulé");
}

TEST_F(EcranReglementsClients, LaListeNeSupprimePas)
{
    const int32_t client = Tiers(QStringLiteral("CRS"));
    TxReglementEcrit p;
    p.IdTiers = client;
    const qint64 id = ReglementEcrit(p);
    TxVueReglementsClients* liste = Liste();
    liste->Grille()->AllerA(Ligne(liste, Numero(id)));
    FReponse = int(mrYes);
    liste->SupprimerLigne();
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"), {Id64(id)}), 1);
}

TEST_F(EcranReglementsClients, FactureElectroniqueDesReglements)
{
    const int32_t client = Tiers(QStringLiteral("CRE"));
    TxReglementEcrit p;
    p.IdTiers = client;
    p.Geste = QStringLiteral("SAISIE");
    const qint64 a = ReglementEcrit(p);
    const qint64 b = ReglementEcrit(p);
    TxVueReglementsClients* liste = Liste();
    ASSERT_NE(liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE")), nullptr);
    EXPECT_EQ(liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE"))->Libelle(), u"Facture électronique…");
    const int la = Ligne(liste, Numero(a));
    const int lb = Ligne(liste, Numero(b));
    ASSERT_GE(la, 0);
    ASSERT_GE(lb, 0);
    liste->Grille()->AllerA(la);

    // Not plugged in: said so.
    TZov_Bouton* bouton = liste->Bouton(QStringLiteral("FACTURE_ELECTRONIQUE"));
    bouton->OnClick(bouton);
    EXPECT_EQ(FBoites.last(), u"Action « Facture électronique » à brancher.");

    QVector<qint64> recus{-1};
    qint64 courant = -1;
    bool reponse = false;
    SurDeposerDesReglements = [&](const QVector<qint64>& ids, qint64 c) {
        recus = ids;
        courant = c;
        return reponse;
    };
    QStringList annonces;
    SurDonneesChangees = [&](const QString& cle) { annonces << cle; };
    struct Cas {
        QVector<int> lignes;     // rows selected
        bool declare;            // what the platform answers
        QVector<qint64> attendus;
        QStringList annonces;
    };
    const Cas cas[] = {
        {{}, false, {}, {}},
        {{la, lb}, true, {a, b}, {QStringLiteral("VENTES.FACTURES")}},
    };
    for (const Cas& c : cas) {
        annonces.clear();
        reponse = c.declare;
        liste->Grille()->AllerA(la);
        if (!c.lignes.isEmpty())
            liste->Grille()->SelectionnerLignes(c.lignes);
        bouton->OnClick(bouton);
        QVector<qint64> tries = recus;
        std::sort(tries.begin(), tries.end());
        QVector<qint64> attendus = c.attendus;
        std::sort(attendus.begin(), attendus.end());
        EXPECT_EQ(tries, attendus);
        EXPECT_EQ(courant, a);
        EXPECT_EQ(annonces, c.annonces);
    }
}

TEST_F(EcranReglementsClients, Inscrite)
{
    InstallerEcransPaiements();
    auto* v = TxRegistreVues::Classe(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"))(nullptr);
    EXPECT_NE(dynamic_cast<TxVueReglementsClients*>(v), nullptr);
    delete v;
}

} // namespace
