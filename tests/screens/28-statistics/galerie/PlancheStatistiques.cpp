// Sheets of the statistics screen in the gallery, on a copy of the model
// holding fixture F, an earlier period and a few purchases: sales by
// customer compared with P-1, purchases by supplier, a customer's
// documents, the ring, the curve, and the quantity mode.
#include "core/Connexion.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "tests/screens/28-statistics/data/DossierStats.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_statistiques {

// Shows one statistics screen in seven states, all over the same data. Preparer opens a session
// and a scratch database, then DonneesStats adds to the fixture the sales and purchases that give
// the comparisons and rankings something to show. Statistiques builds the screen and returns a
// closure that activates it and plays the gesture proper to the sheet. The state object, a child
// of the view, puts the process-wide settings back when the view goes.
class TxEtatStats : public QObject {
public:
    using QObject::QObject;
    // The connection is closed only if Preparer opened it, which a non-null Dossier records. The
    // folders are removed after this body, hence once the database file is no longer in use.
    ~TxEtatStats() override
    {
        Affichage().Animations = Animations;
        DefinirHorlogePeriode({});
        Session().Fermer();
        Session().DefinirSociete({});
        TxConnexion::DefinirDossierProgramme({});
        if (Dossier)
            Connexion().Fermer();
    }
    std::unique_ptr<QTemporaryDir> Dossier, Reglages;
    // Holds the setting found at construction, so the object has to be created before Preparer
    // turns animations off.
    bool Animations = Affichage().Animations;
};

// Needs a fixture already built, since the rows refer to its customers and articles.
void DonneesStats(const TxDossierF& f)
{
    // Last year's same months, for the comparison.
    const QDate avant = f.M0.addMonths(-12);
    // The amount of the line repeats the net total of its document, here 600, so that figures by
    // article and by customer agree; the same holds for the rows below.
    const qint64 a = Piece({.Date = avant, .Tiers = f.C001, .Net = 600});
    Ligne(a, {.Article = f.X, .Quantite = 3, .Montant = 600, .Cout = 200});
    const qint64 b = Piece({.Date = avant.addMonths(1), .Tiers = f.C002, .Net = 900});
    Ligne(b, {.Article = f.Y, .Quantite = 2, .Montant = 900, .Cout = 300});
    const char* const noms[] = {"Atelier Dubois", "Transports Morel", "Auto-école Fabre", "Garage du Centre",
                                "Taxis Girard", "Ambulances Roux"};
    // Customers C100 to C105, with net totals falling by 90 from 650 to 200, so the ranking has no
    // ties among them. Even ranks buy article Y in the second month, odd ranks article X in the
    // first.
    for (int i = 0; i < 6; ++i) {
        const int32_t c = TiersNomme(QStringLiteral("C1%1").arg(i, 2, 10, QChar(u'0')), QString::fromUtf8(noms[i]));
        const qint64 p = Piece({.Date = i % 2 ? f.M0 : f.M1, .Tiers = c, .Net = double(650 - i * 90)});
        // Quantities run 1, 2, 3, 1, 2, 3 while amounts fall, so ranking by quantity differs from
        // ranking by amount.
        Ligne(p, {.Article = i % 2 ? f.X : f.Y, .Quantite = double(1 + i % 3), .Montant = double(650 - i * 90),
                  .Cout = double(200 - i * 20)});
    }
    const char* const fournisseurs[] = {"Pièces Auto Nord", "Pneus Rivière", "Huiles Dupré"};
    for (int i = 0; i < 3; ++i) {
        // Suppliers F001 to F003; the third has no purchase a year before, which gives the
        // comparison a line without an earlier figure.
        const int32_t t = TiersNomme(QStringLiteral("F00%1").arg(i + 1), QString::fromUtf8(fournisseurs[i]), QStringLiteral("FOURNISSEUR"));
        // Bought from the first two suppliers a year before too, for the comparison.
        for (int k = 0; k < (i < 2 ? 3 : 2); ++k) {
            // k 0 is the second month, k 1 the first, and k 2 the first month a year earlier.
            const QDate d = k == 2 ? avant : k ? f.M0 : f.M1;
            // For the first supplier this gives 420, 480 and 540; for the third, 200 and 260.
            const double net = 420 - i * 110 + k * 60;
            // The returned identifier links the line inserted next. The number joins i and k, from
            // FF00 to FF21, and stays unique as long as both have one digit.
            const qint64 p = Inserer(
                QStringLiteral("INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, TOTAL_HT_NET, "
                               "TOTAL_HT_LIGNES, VALIDEE_LE) VALUES ('FACFOU', 'VALIDE', ?, ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
                {QStringLiteral("FF%1%2").arg(i).arg(k), d, t, net, net, QDateTime(d, QTime(12, 0))});
            // The quantity is fixed at 2, so the unit price is half the net: 540 gives 2 x 270,
            // and line and document agree.
            Inserer(QStringLiteral("INSERT INTO PIECES_ACHAT_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, QUANTITE, "
                                   "PRIX_UNITAIRE_HT, MONTANT_HT) VALUES (?, 1, 'ARTICLE', ?, 2, ?, ?) RETURNING ID_LIGNE"),
                    {QVariant::fromValue<qlonglong>(p), k ? f.X : f.Y, net / 2, net});
        }
    }
}

// A scratch copy of the model with the sales and purchases above, a
// signed-in user and settings of its own, when there is a model.
TxEtatStats* Preparer(TxVue* vue)
{
    // Created before the settings change, as it records the one to restore; the view owns it.
    auto* etat = new TxEtatStats(vue);
    Affichage().Animations = false;
    etat->Reglages = std::make_unique<QTemporaryDir>();
    TxConnexion::DefinirDossierProgramme(etat->Reglages->path());
    TxUtilisateur u;
    u.Id = 1;
    u.Nom = QStringLiteral("Camille Martin");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    TxSociete s;
    s.Id = 1;
    s.Code = QStringLiteral("RIVURA");
    s.RaisonSociale = QStringLiteral("Garage Rivura");
    s.Devise = QStringLiteral("EUR");
    Session().DefinirSociete(s);
    QString modele = qEnvironmentVariable("ZOV_MODELE");
    if (modele.isEmpty())
        modele = QCoreApplication::applicationDirPath() + QStringLiteral("/Modele.FDB");
    auto dossier = std::make_unique<QTemporaryDir>();
    const QString chemin = dossier->path() + QStringLiteral("/STATS.FDB");
    // An open connection, a missing model or a failed copy ends the preparation here: the session
    // is ready, but no sales or purchases are added.
    if (Connexion().EstOuverte() || !QFileInfo::exists(modele) || !QFile::copy(modele, chemin))
        return etat;
    // The copy inherits the model's permissions and must be writable for the rows that follow.
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    // Kept only once the connection is open, since the destructor closes the connection when
    // Dossier is set.
    etat->Dossier = std::move(dossier);
    TxDossierF f;
    f.Construire();
    DonneesStats(f);
    return etat;
}

enum TxPlancheStat { psClients, psFournisseurs, psDetail, psAnneau, psCourbe, psQuantite, psDateRefusee };

std::function<void()> Statistiques(TxVue* vue, TxPlancheStat planche)
{
    TxEtatStats* etat = Preparer(vue);
    auto* v = new TxVueStatistiques(vue);
    // Only psFournisseurs opens on the suppliers; the six other sheets start from the customers
    // and differ by what the closure does.
    v->SetCle(planche == psFournisseurs ? QStringLiteral("STATS.FOURNISSEURS") : QStringLiteral("STATS.CLIENTS"));
    v->SetSurPlace(true);
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(v);
    // The gesture follows the activation at once, with no wait between them, and acts on the
    // screen as Activer leaves it.
    return [v, etat, planche] {
        v->Activer();
        switch (planche) {
        case psDetail: v->ActiverLigne(0); break;
        case psAnneau: v->ChoisirGraphique(gsCamembert); break;
        case psCourbe: v->ChoisirGraphique(gsCourbe); break;
        // The click on the amount box comes first, so that the ring is chosen with the quantities
        // already in force.
        case psQuantite:
            v->CaseMontant()->Cliquer();
            v->ChoisirGraphique(gsCamembert);
            break;
        case psDateRefusee:
            // A free period whose start names no date: said under the pair.
            v->ListePeriode()->ChoisirCode(QStringLiteral("LIBRE"));
            // Day 32 and month 13 are both out of range, so no order of day and month can make it
            // a date. The text is set before the click that has it read.
            v->ChampDu()->Edit()->setText(QStringLiteral("32/13/2026"));
            v->BoutonActualiser()->Cliquer();
            break;
        // The customer and supplier sheets show the screen as activated.
        default: break;
        }
        (void)etat;
    };
}

// Registers the sheets at static initialisation; a registration that returns false stops the
// chain, so the following ones are not made.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("stats-clients"), QSize(1300, 860), [](TxVue* v, bool) { return Statistiques(v, psClients); })
    && InscrirePlanche(QStringLiteral("stats-fournisseurs"), QSize(1300, 860),
                       [](TxVue* v, bool) { return Statistiques(v, psFournisseurs); })
    && InscrirePlanche(QStringLiteral("stats-detail"), QSize(1300, 860), [](TxVue* v, bool) { return Statistiques(v, psDetail); })
    && InscrirePlanche(QStringLiteral("stats-camembert"), QSize(1300, 860), [](TxVue* v, bool) { return Statistiques(v, psAnneau); })
    && InscrirePlanche(QStringLiteral("stats-courbe"), QSize(1300, 860), [](TxVue* v, bool) { return Statistiques(v, psCourbe); })
    && InscrirePlanche(QStringLiteral("stats-quantite"), QSize(1300, 860),
                       [](TxVue* v, bool) { return Statistiques(v, psQuantite); })
    && InscrirePlanche(QStringLiteral("stats-date-refusee"), QSize(1300, 860),
                       [](TxVue* v, bool) { return Statistiques(v, psDateRefusee); });

} // namespace galerie_planche_statistiques

} // namespace zov::test
