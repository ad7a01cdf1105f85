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
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Sections.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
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
        // The newest with its digest, the older ones without, as 1.3 made them.
        QFile e(rep + QStringLiteral("ATELIER_20260314_101500.fbk.sha256"));
        if (e.open(QIODevice::WriteOnly))
            e.write(QByteArray(64, '0') + "  ATELIER_20260314_101500.fbk\n");
    }
    return [v] {
        v->Activer();
        v->TableSauvegardes()->setFocus();
    };
}

// After the restore of a backup without digest whose middle a faulty key
// overwrote (4 KiB): the engine fell over in its child, the screen says so
// in its box and goes on. The restore is the screen's own, on a real backup
// of the open dossier.
std::function<void()> PlancheSauvegardeMoteurTombe(TxVue* vue, bool vivant)
{
    auto* v = Poser<TxVueSauvegarde>(vue);
    const QString rep = TxSauvegardes::Repertoire();
    TxDossier atelier;
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Code == QStringLiteral("ATELIER"))
            atelier = d;
    if (rep.isEmpty() || atelier.Code.isEmpty())
        return {};
    try {
        HorlogeSauvegardes() = [] { return QDateTime(QDate(2025, 11, 3), QTime(18, 30)); };
        const QString fichier = TxSauvegardes::Sauvegarder(atelier);
        HorlogeSauvegardes() = nullptr;
        QFile f(fichier);
        if (f.open(QIODevice::ReadWrite)) {
            f.seek(f.size() / 2);
            f.write(QByteArray(4096, char(0x5a)));
        }
        QFile::remove(fichier + QStringLiteral(".sha256"));
    } catch (const std::exception&) {
        HorlogeSauvegardes() = nullptr;
        return {};
    }
    if (vivant)
        return [v] { v->Activer(); };
    return [v, vue] {
        v->Activer();
        v->TableSauvegardes()->AllerA(0, 0, false);
        const auto avant = SurMontrerModal;
        SurMontrerModal = [vue](QDialog* d) {
            const QList<TZov_Bouton*> boutons = d->findChildren<TZov_Bouton*>();
            // The code and the name the screen proposes, then « Oui ».
            if (d->findChild<TZov_Champ*>())
                return int(mrOk);
            for (TZov_Bouton* b : boutons)
                if (b->Libelle() == QStringLiteral("Oui"))
                    return b->ModalResult();
            // The failure's box, where it shows over the screen.
            d->show();
            QCoreApplication::processEvents();
            auto* image = new QLabel(vue);
            image->setPixmap(d->grab());
            image->adjustSize();
            image->move((vue->width() - image->width()) / 2, (vue->height() - image->height()) / 3);
            image->show();
            image->raise();
            d->hide();
            return int(mrOk);
        };
        v->ClicRestaurer();
        const QDeadlineTimer fin(120000);
        while (v->EnCours() && !fin.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        SurMontrerModal = avant;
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
    } else if (etat == 5) {
        // An announcement that names its file with a folder.
        info.Version = VersionSuivante() + QStringLiteral(".0");
        info.Date = QStringLiteral("02/03/2026");
        info.Taille = QStringLiteral("48,2 Mo");
        info.Fichier = QStringLiteral("../../zovrivura_%1.0_amd64.deb").arg(VersionSuivante());
    }
    if (etat == 0) {
        TxMiseAJour::Reinitialiser();
    } else if (etat == 4) {
        // Root's settings that the group may change: refused, and said.
        TxMiseAJour::Reinitialiser();
        TxMiseAJour::Demarrer(TxSourceAnnonce{{}, QStringLiteral("Le fichier /etc/zovrivura/zovrivura.ini peut être modifié par "
                                                                 "d'autres comptes que root : il n'est pas pris en compte.")});
        const QDeadlineTimer fin(10000);
        while (TxMiseAJour::EnCours() && !fin.hasExpired())
            QCoreApplication::processEvents();
    } else
        TxMiseAJour::PoserReponse(info, etat == 2 ? QStringLiteral("délai de connexion dépassé") : QString());
    return [v] {
        EnregistrerSession(0, QStringLiteral("Camille"), QStringLiteral("ACCUEIL"));
        v->Activer();
        TxMiseAJour::Reinitialiser();
    };
}

const bool Inscrites =
    InscrirePlanche(QStringLiteral("admin-maintenance"), QSize(1000, 560), PlancheMaintenance)
    && InscrirePlanche(QStringLiteral("admin-sauvegarde"), QSize(1000, 660), PlancheSauvegarde)
    && InscrirePlanche(QStringLiteral("admin-sauvegarde-moteur-tombe"), QSize(1000, 660), PlancheSauvegardeMoteurTombe)
    && InscrirePlanche(QStringLiteral("admin-archivage"), QSize(1100, 860), PlancheArchivage)
    && InscrirePlanche(QStringLiteral("admin-archivage-ecran-bas"), QSize(1100, 560), PlancheArchivageBas)
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour"), QSize(880, 720), [](TxVue* v, bool) { return PlancheMiseAJour(v, 0); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-disponible"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 1); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-site-muet"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 2); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-deja-la"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 3); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-reglages-refuses"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 4); })
    && InscrirePlanche(QStringLiteral("admin-mise-a-jour-fichier-avec-chemin"), QSize(880, 720),
                       [](TxVue* v, bool) { return PlancheMiseAJour(v, 5); });

} // namespace galerie_planche_maintenance

} // namespace zov::test
