// Sheets of the administration screens: the database's maintenance with its
// journal, backups and restore, archive and purge, and the update screen
// before the check, with a newer version announced, and with the site silent.
#include "core/Connexion.h"
#include "core/Postes.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/Purge.h"
#include "screens/31-maintenance/Archivage.h"
#include "screens/31-maintenance/Maintenance.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Versions.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Sections.h"

#include <QDir>
#include <QFile>
#include <QTime>
#include <QVBoxLayout>

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_maintenance {

// A data root of its own with two dossiers, the first one open.
class TxRacineGalerie : public QObject {
public:
    explicit TxRacineGalerie(QObject* parent) : QObject(parent)
    {
        try {
            FRacine = std::make_unique<RacineDeTest>();
            const TxDossier a = FRacine->Creer(QStringLiteral("ATELIER"), QStringLiteral("Garage de l'Atelier"));
            FRacine->Creer(QStringLiteral("NEUF"), QStringLiteral("Garage du Pont Neuf"));
            if (!Connexion().EstOuverte()) {
                Connexion().Ouvrir(FRacine->Params(a.Chemin));
                FOuverte = true;
            }
        } catch (const std::exception&) {
            FRacine.reset();
        }
    }
    ~TxRacineGalerie() override
    {
        if (FOuverte)
            Connexion().Fermer();
        HorlogeJournalAdministration() = nullptr;
    }
    bool Prete() const { return FOuverte; }

private:
    std::unique_ptr<RacineDeTest> FRacine;
    bool FOuverte = false;
};

template <class V> V* Poser(TxVue* vue)
{
    HorlogeJournalAdministration() = [] { return QTime(9, 5, 7); };
    auto* racine = new TxRacineGalerie(vue);
    (void)racine;
    auto* v = new V(vue);
    auto* d = new QVBoxLayout(vue);
    d->setContentsMargins(0, 0, 0, 0);
    d->addWidget(v);
    return v;
}

std::function<void()> PlancheMaintenance(TxVue* vue, bool)
{
    auto* v = Poser<TxVueMaintenance>(vue);
    return [v] {
        v->Activer();
        v->Noter(QStringLiteral("Sauvegarde du dossier…"));
        v->Noter(QStringLiteral("Sauvegarde faite : /var/lib/zovrivura/_Sauvegardes/ATELIER_20260314_101500.fbk"));
        v->Noter(QStringLiteral("Statistiques recalculées sur 412 index."));
    };
}

std::function<void()> PlancheSauvegarde(TxVue* vue, bool)
{
    auto* v = Poser<TxVueSauvegarde>(vue);
    // Backup files of two days, listed newest first. Without a data root
    // there is no backup folder to list: nothing is written (never into the
    // working folder).
    if (const QString rep = TxSauvegardes::Repertoire(); !rep.isEmpty()) {
        QDir().mkpath(rep);
        for (const char* nom : {"ATELIER_20260314_101500.fbk", "ATELIER_20260301_183000.fbk", "NEUF_20260228_090000.fbk"}) {
            QFile f(rep + QString::fromLatin1(nom));
            if (f.open(QIODevice::WriteOnly))
                f.write(QByteArray(1536 * 1024, 'x'));
        }
    }
    return [v] {
        v->Activer();
        v->TableSauvegardes()->setFocus();
    };
}

std::function<void()> PlancheArchivage(TxVue* vue, bool)
{
    TxPurge::DefinirAujourdhui(QDate(2026, 5, 20));
    auto* v = Poser<TxVueArchivage>(vue);
    return [v] {
        v->Activer();
        TxPurge::DefinirAujourdhui({});
    };
}

// Lower than its rows (1360 × 768 under a window manager): the plan
// scrolled to its end, the « Purger » row whole above the screen's edge.
std::function<void()> PlancheArchivageBas(TxVue* vue, bool)
{
    TxPurge::DefinirAujourdhui(QDate(2026, 5, 20));
    auto* v = Poser<TxVueArchivage>(vue);
    return [v] {
        v->Activer();
        if (TZov_Barre* b = v->BarreV(); b && b->isVisible()) {
            b->SetPosition(b->Total());
            b->OnChange(b);
        }
        TxPurge::DefinirAujourdhui({});
    };
}

std::function<void()> PlancheMiseAJour(TxVue* vue, int etat)
{
    auto* v = Poser<TxVueMiseAJour>(vue);
    TxInfoVersion info;
    if (etat == 1) {
        info.Version = VersionSuivante() + QStringLiteral(".0");
        info.Date = QStringLiteral("02/03/2026");
        info.Taille = QStringLiteral("48,2 Mo");
        info.Fichier = QStringLiteral("zovrivura_%1.0_amd64.deb").arg(VersionSuivante());
    } else if (etat == 3) {
        // The site announces this workstation's own version.
        info.Version = VersionIci();
        info.Date = QStringLiteral("30/12/2026");
        info.Fichier = QStringLiteral("zovrivura_%1_amd64.deb").arg(VersionIci());
    }
    if (etat == 0)
        TxMiseAJour::Reinitialiser();
    else
        TxMiseAJour::PoserReponse(info, etat == 2 ? QStringLiteral("délai de connexion dépassé") : QString());
    return [v] {
        EnregistrerSession(QStringLiteral("Camille"), QStringLiteral("ACCUEIL"));
        v->Activer();
        TxMiseAJour::Reinitialiser();
    };
}

const bool Inscrites =
    InscrirePlanche(QStringLiteral("admin-maintenance"), QSize(1000, 560), PlancheMaintenance)
    && InscrirePlanche(QStringLiteral("admin-sauvegarde"), QSize(1000, 660), PlancheSauvegarde)
    && InscrirePlanche(QStringLiteral("admin-archivage"), QSize(1100, 860), PlancheArchivage)
    && InscrirePlanche(QStringLiteral("admin-archivage-ecran-bas"), QSize(1100, 560), PlancheArchivageBas)
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour"), QSize(880, 720), [](TxVue* v, bool) { return PlancheMiseAJour(v, 0); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-disponible"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 1); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-site-muet"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 2); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-deja-la"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 3); });

} // namespace galerie_planche_maintenance

} // namespace zov::test
