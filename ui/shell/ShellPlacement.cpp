// The main window's placement, themes, about window and incident reporting.
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Session.h"
#include "core/Types.h"
#include "core/Versions.h"
#include "platform/rtl/Exception.h"
#include "screens/31-maintenance/DemandeSupport.h"
#include "screens/31-maintenance/Signalement.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"

#include <QActionGroup>
#include <QGuiApplication>
#include <QMenu>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>

namespace zov {

namespace {

// Holds the areas set through ForcerZonesEcrans; empty means the real screens count. Callers get a
// reference, so assigning to the result replaces the list.
QVector<QRect>& ZonesForcees()
{
    static QVector<QRect> z;
    return z;
}

// Forced areas win over the real screens. availableGeometry leaves out the space the system
// reserves, such as a taskbar, so a window is placed clear of it.
QVector<QRect> ZonesEcrans()
{
    if (!ZonesForcees().isEmpty())
        return ZonesForcees();
    QVector<QRect> r;
    for (QScreen* s : QGuiApplication::screens())
        r << s->availableGeometry();
    return r;
}

// One worker, so the writes keep the order of the choices. Replacing the
// settings file syncs it to disk, which can take milliseconds on a busy disk:
// the switch does not wait for it.
struct TxUnSeulFil : QThreadPool {
    TxUnSeulFil() { setMaxThreadCount(1); }
};

// Built at the first write. The destructor of a QThreadPool waits for its tasks, so a queued write
// is finished before the pool goes.
QThreadPool& EcrituresTheme()
{
    static TxUnSeulFil pool;
    return pool;
}

// A choice waits a moment on the main thread before its write is queued:
// themes run through at the keyboard are not each written to disk.
constexpr int CAttenteEcritureTheme = 400; // ms

// The one choice not yet given to the worker. An empty Fichier means nothing is pending. No lock
// guards it: the worker receives its own strings and never reads this struct. The timer belongs to
// the application object, hence the QPointer.
struct TxThemeChoisi {
    QString Fichier;
    QString Cle;
    QPointer<QTimer> Minuteur;
};

TxThemeChoisi& ThemeChoisi()
{
    static TxThemeChoisi c;
    return c;
}

// Queues the pending choice at once and returns without waiting for the disk. It is reached from
// the timer, from a choice for another file and from AttendreThemeEcrit, so it stops the timer
// first and accepts that nothing may be pending.
void LancerThemeChoisi()
{
    TxThemeChoisi& c = ThemeChoisi();
    if (c.Minuteur)
        c.Minuteur->stop();
    if (c.Fichier.isEmpty())
        return;
    // the one writer thread keeps the order of the files' choices
    EcrituresTheme().start([fichier = std::move(c.Fichier), cle = std::move(c.Cle)] {
        TxConnexion::EcrireReglageDans(fichier, QStringLiteral("Poste"), QStringLiteral("Theme"), cle);
    });
    // A moved-from string has no guaranteed content. Clearing it is what marks the choice as
    // handed over, otherwise the next call could queue it again.
    c.Fichier.clear();
    c.Cle.clear();
}

// Keeps only the latest choice for a file. With choices at 0, 200 and 500 ms, each one restarts
// the 400 ms wait, so a single write is queued at about 900 ms, with the third theme.
void EcrireThemePlusTard(const QString& fichier, const QString& cle)
{
    TxThemeChoisi& c = ThemeChoisi();
    if (fichier.isEmpty())
        return;
    // A choice meant for another settings file goes there first.
    if (!c.Fichier.isEmpty() && c.Fichier != fichier)
        LancerThemeChoisi();
    c.Fichier = fichier;
    c.Cle = cle;
    if (!c.Minuteur) {
        c.Minuteur = new QTimer(QCoreApplication::instance());
        c.Minuteur->setSingleShot(true);
        QObject::connect(c.Minuteur, &QTimer::timeout, [] { LancerThemeChoisi(); });
    }
    c.Minuteur->start(CAttenteEcritureTheme);
}

// The cast comes before the product, so large rectangles are computed in 64 bits. The empty test
// matters because two negative sides would give a positive area.
qint64 Aire(const QRect& r) { return r.isEmpty() ? 0 : qint64(r.width()) * r.height(); }

// The area for a window with no usable saved place: the hook's answer first, then the first forced
// area, then the primary screen. It is empty when there is no screen, which PlacementRestaure
// turns into a maximised window.
QRect ZoneConnexion()
{
    if (SurZoneEcranConnexion)
        return SurZoneEcranConnexion();
    const QVector<QRect> zones = ZonesEcrans();
    if (!ZonesForcees().isEmpty())
        return zones.value(0);
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? ZoneDeTravail(s->geometry().center()) : QRect();
}

// Reads a value of the APropos section, so the settings can replace the built-in text. The default
// is decoded as UTF-8 and may hold accents; the key is plain Latin-1.
QString Reglage(const char* cle, const char* defaut)
{
    return TxConnexion::LireReglage(QStringLiteral("APropos"), QString::fromLatin1(cle), QString::fromUtf8(defaut));
}

} // namespace

void ForcerZonesEcrans(const QVector<QRect>& zones) { ZonesForcees() = zones; }

// Returns the area that shows the largest part of the rectangle, or an empty one when too little
// is visible. On a tie the first area in the list is kept, since the comparison is strict.
QRect ZoneDeTravailVisibleParmi(const QRect& rect, const QVector<QRect>& zones)
{
    qint64 meilleure = 0;
    QRect zone;
    for (const QRect& z : zones) {
        const qint64 a = Aire(rect.intersected(z));
        if (a > meilleure) {
            meilleure = a;
            zone = z;
        }
    }
    // At least a quarter must show. A 1200 x 800 window covers 960000 pixels, so it needs 240000
    // in one single area; parts on two screens are not added up.
    if (meilleure == 0 || 4 * meilleure < Aire(rect))
        return {};
    return zone;
}

// Centred, with 80 pixels left free in each direction and a ceiling of 1360 x 860. An area of 1920
// x 1040 at 0,0 gives 1360 x 860 at 280,90; one of 1366 x 728 gives 1286 x 648 at 40,40.
QRect RectangleParDefaut(const QRect& zone)
{
    const int l = std::min(zone.width() - 80, 1360);
    const int h = std::min(zone.height() - 80, 860);
    return {zone.left() + (zone.width() - l) / 2, zone.top() + (zone.height() - h) / 2, l, h};
}

// Works only from its arguments, without reading settings or screens. "100,50,1300,850" gives a
// 1200 x 800 window at 100,50 if enough of it shows in one of the areas. Otherwise the default
// rectangle in zoneConnexion is used. An empty result means no area is known, and maximiser is
// then true.
QRect PlacementRestaure(const QString& rectangle, const QString& maximise, const QVector<QRect>& zones,
                        const QRect& zoneConnexion, bool& maximiser)
{
    maximiser = true;
    QRect zone, rect;
    const QStringList parts = rectangle.split(u',');
    if (parts.size() == 4) {
        int v[4];
        for (int i = 0; i < 4; ++i) {
            bool ok = false;
            v[i] = Rogner(parts[i]).toInt(&ok);
            if (!ok)
                v[i] = 0;
        }
        // Left, top, right, bottom; right and bottom lie outside.
        if (v[2] - v[0] > 0 && v[3] - v[1] > 0) {
            rect = QRect(v[0], v[1], v[2] - v[0], v[3] - v[1]);
            zone = ZoneDeTravailVisibleParmi(rect, zones);
        }
        // Only the exact text "0" brings back a normal window. The flag is read as soon as there
        // are four parts, so it survives a rectangle that is no longer visible.
        maximiser = maximise != QLatin1String("0");
    }
    // The old rectangle is dropped along with its area, so that the default one is computed for
    // the new area.
    if (zone.isEmpty()) {
        zone = zoneConnexion;
        rect = QRect();
    }
    if (zone.isEmpty()) {
        maximiser = true;
        return {};
    }
    if (rect.isEmpty() || ZoneDeTravailVisibleParmi(rect, zones).isEmpty())
        rect = RectangleParDefaut(zone);
    // Saved on a bigger screen, it comes back within this one.
    return DansLaZone(nullptr, rect, zone);
}

// Sets FMaximiser and FRectNormal as well as the geometry. EnregistrerPlacement falls back on
// FRectNormal later.
void TfrmShell::RestaurerPlacement()
{
    QString rectangle, maximise;
    try {
        rectangle = TxConnexion::LireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle"));
        maximise = TxConnexion::LireReglage(QStringLiteral("Ecran"), QStringLiteral("Maximise"), QStringLiteral("1"));
    } catch (const std::exception&) {
        // An empty text does not split into four parts, so a failed read leads to the default
        // rectangle, maximised.
        rectangle.clear();
    }
    const QRect rect = PlacementRestaure(rectangle, maximise, ZonesEcrans(), ZoneConnexion(), FMaximiser);
    if (rect.isEmpty()) {
        FMaximiser = true;
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    // The maximised state is removed before the geometry is set and put back after it, so the
    // rectangle becomes the size the window returns to when it is no longer maximised.
    setWindowState(windowState() & ~(Qt::WindowMaximized | Qt::WindowMinimized));
    setGeometry(rect);
    FRectNormal = rect;
    if (FMaximiser)
        setWindowState(windowState() | Qt::WindowMaximized);
}

// Blocks until the theme is on disk. The pending choice must be queued first: waiting alone would
// miss one made less than 400 ms ago, still held by the timer.
void AttendreThemeEcrit()
{
    LancerThemeChoisi();
    EcrituresTheme().waitForDone();
}

// Called while closing, so the theme is written first and the worker is idle when this thread
// writes its own settings. A failed write is ignored: it must not stop the window from closing.
void TfrmShell::EnregistrerPlacement()
{
    AttendreThemeEcrit();
    try {
        QRect r = normalGeometry();
        // A window that is not shown may have no normal geometry of its own, or only a maximised
        // one; the rectangle last restored is then the one to keep.
        if ((r.isEmpty() || isMaximized()) && !FRectNormal.isEmpty() && !isVisible())
            r = FRectNormal;
        if (r.isEmpty())
            r = FRectNormal;
        if (r.width() > 0 && r.height() > 0) {
            // Right and bottom are left + width and top + height, not QRect::right() and bottom(),
            // which are one less. PlacementRestaure subtracts them again, so the size does not
            // shrink by a pixel at each session.
            TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle"),
                                       QStringLiteral("%1,%2,%3,%4").arg(r.left()).arg(r.top()).arg(r.left() + r.width()).arg(r.top() + r.height()));
            TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Maximise"),
                                       isMaximized() ? QStringLiteral("1") : QStringLiteral("0"));
        }
    } catch (const std::exception&) {
    }
}

// ----- Themes ------------------------------------------------------------------

void TfrmShell::ConstruireMenuTheme()
{
    miTheme->setTitle(Traduire("Thème"));
    miTheme->clear();
    auto* groupe = new QActionGroup(miTheme);
    // The identifiers run from 0 to 5; BasculerTheme wraps on the same 6, and both must change
    // together.
    for (int id = 0; id < 6; ++id) {
        QAction* a = miTheme->addAction(Traduire(NomTheme(id)));
        a->setCheckable(true);
        // AppliquerThemeChoisi finds the entry to tick by this number when the theme changes
        // without a click in the menu.
        a->setData(id);
        a->setChecked(id == ThemeCourant());
        groupe->addAction(a);
        connect(a, &QAction::triggered, this, [this, id] { AppliquerThemeChoisi(id); });
    }
}

// Common path of the menu and of BasculerTheme. ChoisirTheme comes first because the colours
// applied below are read from the current theme.
void TfrmShell::AppliquerThemeChoisi(int id)
{
    if (id == ThemeCourant())
        return;
    ChoisirTheme(id);
    NoterAction(QStringLiteral("theme ") + CleTheme(id));
    // The file is named here: the settings folder may change before the
    // worker runs.
    const QString fichier = TxConnexion::FichierDuReglage(QStringLiteral("Poste"));
    EcrireThemePlusTard(fichier, CleTheme(id));
    // The workspace's own background comes with the windows' colours.
    MajThemeFenetres();
    // CouleursAPropos returns a copy of the colours, so it has to be built and passed again after
    // each change.
    AppliquerCouleurs(CouleursAPropos());
    // Ticking one entry unticks the others, as the group is exclusive. setChecked does not emit
    // triggered, so this does not call the method again.
    for (QAction* a : miTheme->actions())
        if (a->data().toInt() == id)
            a->setChecked(true);
}

// Adding 6 keeps the remainder positive when going backwards: from theme 0 with sens -1, (0 - 1 +
// 6) % 6 gives 5.
void TfrmShell::BasculerTheme(int sens) { AppliquerThemeChoisi((ThemeCourant() + sens + 6) % 6); }

// ----- About window ------------------------------------------------------------

QString VersionAfficheeDe(const QString& complete)
{
    const QStringList p = complete.split(u'.');
    if (p.size() < 2)
        return complete;
    QString r = p[0] + u'.' + p[1];
    bool ok = false;
    if (p.size() > 2 && p[2].toInt(&ok) != 0 && ok)
        r += u'.' + p[2];
    return r;
}

// Weighs the background's brightness from 0 to 255, green counting most. A grey of 128 or more
// gets the dark logo, one of 127 the light one.
TColor CouleurLogo(TColor fond)
{
    const int l = (299 * Rouge(fond) + 587 * Vert(fond) + 114 * Bleu(fond)) / 1000;
    return l >= 128 ? Hex(0x002060) : Hex(0xF2F2F2);
}

TxCouleursAPropos CouleursAPropos()
{
    TxCouleursAPropos c;
    c.Fond = Couleurs().Fond;
    c.Carte = Couleurs().Surface;
    c.Survol = Couleurs().SurfaceEnfoncee;
    c.Bordure = Couleurs().Bordure;
    c.Texte = Couleurs().Texte;
    c.Texte2 = Couleurs().TexteFaible;
    c.Texte3 = Couleurs().TexteFaible;
    c.Accent = Couleurs().Accent;
    c.PoliceUI = Polices().Nom;
    c.Logo = CouleurLogo(Couleurs().Fond);
    return c;
}

// The schema level needs an open session and a query. If the query fails its line is left out, so
// a report can still be made when the database does not answer.
QString InfosTechniques()
{
    QString r = QStringLiteral("Theme : ") + CleTheme(ThemeCourant()) + u'\n' + QStringLiteral("Langue : ") + TxLangue::CodeLangue();
    if (Session().EstOuverte()) {
        try {
            const QString niveau = Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = 'SCHEMA.NIVEAU'"), {}, {});
            r += u'\n' + QStringLiteral("Niveau du dossier : ") + niveau;
        } catch (const std::exception&) {
        }
    }
    return r;
}

void TfrmShell::MontrerAPropos()
{
    TxDonneesAPropos d;
    d.Logiciel = QStringLiteral("Zov Rorade");
    d.Produit = QStringLiteral("Rorade");
    d.VersionComplete = QString::fromLatin1(VersionProgramme);
    d.VersionAffichee = VersionAfficheeDe(d.VersionComplete);
    d.AvecRapport = true;
    d.FormeJuridique = Reglage("FormeJuridique", "SAS");
    d.Commune = Reglage("Commune", "Lyon");
    d.Site = Reglage("Site", "zovlogiciels.fr");
    d.AdresseSite = Reglage("AdresseSite", "https://www.zovlogiciels.fr");
    d.AdresseNouveautes = Reglage("AdresseNouveautes", "https://www.zovlogiciels.fr/nouveautes");
    d.AdresseCgv = Reglage("AdresseCgv", "https://www.zovlogiciels.fr/cgv");
    d.AdresseMentions = Reglage("AdresseMentions", "https://www.zovlogiciels.fr/mentions-legales");
    d.Support = Reglage("Support", "support@zovlogiciels.fr");
    // Each entry gives the name, the use, the licence and the address, in that order.
    d.Composants = {
        {QStringLiteral("Firebird"), Traduire("base de données et sa bibliothèque cliente"), QStringLiteral("IDPL, IPL"),
         Reglage("AdresseFirebird", "https://firebirdsql.org")},
        // The towns file: tools/villes-fr.py writes it from that package and its two sources.
        {Traduire("codes-postaux 4.1.2 (Base Adresse Nationale)"), Traduire("codes postaux et villes de France"),
         QStringLiteral("MIT"), Reglage("AdresseCodesPostaux", "https://github.com/BaseAdresseNationale/codes-postaux")},
        {Traduire("Code officiel géographique (INSEE) et FIMOCT (DGFiP)"),
         Traduire("communes et codes postaux de la table des villes"), QStringLiteral("Licence Ouverte"),
         Reglage("AdresseCog", "https://www.insee.fr/fr/information/2560452")},
        {Traduire("ADEME : Car Labelling (mis à jour le 15/11/2026) et véhicules commercialisés en France, 2001-2015"),
         Traduire("modèles de véhicules"), QStringLiteral("Licence Ouverte"),
         Reglage("AdresseAdeme", "https://data.ademe.fr")},
        {Traduire("Agence européenne pour l'environnement : émissions de CO2 des véhicules neufs, France 2010-2022"),
         Traduire("modèles de véhicules, noms regroupés et normalisés"), QStringLiteral("CC BY 4.0"),
         Reglage("AdresseAee", "https://www.eea.europa.eu/en/datahub")},
        {Traduire("RDW, Open Data (Pays-Bas)"), Traduire("modèles de véhicules"), QStringLiteral("CC0"),
         Reglage("AdresseRdw", "https://opendata.rdw.nl")},
    };
    d.InformationsSysteme << Format(Traduire("Réglages : %s"), {TxConnexion::CheminConfig()})
                          << Format(Traduire("Thème : %s · langue : %s"), {Traduire(NomTheme(ThemeCourant())), TxLangue::NomLangue()})
                          << Format(Traduire("Poste : %s"), {Session().Poste()});
    if (Session().EstOuverte()) {
        d.InformationsSysteme << Format(Traduire("Dossier : %s, %s"), {Session().Societe().Code, Session().Societe().RaisonSociale})
                              << Format(Traduire("Base : %s"), {Connexion().Params().TexteBase()})
                              << Format(Traduire("Utilisateur : %s"), {Session().Utilisateur().Nom});
    }
    // The zov:: prefix is needed: without it the name would find this method itself. Only action 1
    // is handled here; it builds the usual incident context and adds the technical lines.
    zov::MontrerAPropos(this, d, CouleursAPropos(), [this](int action) {
        if (action != 1)
            return;
        NoterAction(QStringLiteral("rapport pour le support"));
        TxIncident incident;
        incident.Genre = TxGenreIncident::giManuel;
        incident.Contexte = ContexteIncident();
        incident.Contexte.Annexe = InfosTechniques();
        SignalerIncident(this, incident);
    });
}

// ----- Incidents ---------------------------------------------------------------

namespace {
// A QPointer, so it becomes null by itself when the window is destroyed.
QPointer<TfrmShell>& FenetreIncidents()
{
    static QPointer<TfrmShell> f;
    return f;
}
} // namespace

// A plain function, because ConfigurerIncidents takes its address; it finds the window through
// FenetreIncidents. Without a window or an open session the matching fields stay empty.
TxContexteIncident ContexteIncident()
{
    TxContexteIncident c;
    if (TfrmShell* f = FenetreIncidents())
        c.Ecran = f->railNav->CleActive();
    if (Session().EstOuverte()) {
        c.Dossier = Session().Societe().Code;
        c.Utilisateur = Session().Utilisateur().Code;
    }
    c.Serveur = DescriptionServeur();
    return c;
}

void TfrmShell::ConfigurerLesIncidents()
{
    FenetreIncidents() = this;
    TxConfigIncidents config;
    config.Produit = QStringLiteral("Zov Rorade");
    config.Version = QString::fromLatin1(VersionProgramme);
    config.AvecNomDuPoste = true;
    ConfigurerIncidents(config, CouleursAPropos(), &ContexteIncident, false);
    QPointer<TfrmShell> soi(this);
    TxApplication::DefinirGestionnaire([soi](const std::exception& e, const QString& message) {
        if (soi)
            soi->TraiterException(e, message);
        else
            MontrerException(e);
    });
    // QPointers are cleared before destroyed is emitted, so the test sees null for this window. If
    // another window has registered meanwhile, the pointer is not null and its handler stays.
    connect(this, &QObject::destroyed, qApp, [] {
        // The handler falls back to the default box once the window is gone.
        if (!FenetreIncidents())
            TxApplication::DefinirGestionnaire({});
    });
}

void TfrmShell::TraiterException(const std::exception& e, const QString& message)
{
    MontrerErreurImprevue(e);
}

void TfrmShell::ClicDemande() { DemanderAuSupport(this, [] { return InfosTechniques(); }); }

} // namespace zov
