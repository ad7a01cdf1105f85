#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOPieces.h"
#include "einvoice/FacturXPdf.h"
#include "maintenance/Incidents.h"
#include "maintenance/Installateurs.h"
#include "maintenance/MiseAJour.h"
#include "maintenance/MiseANiveau.h"
#include "screens/29-settings/Compteurs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAConstruire.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QVBoxLayout>

#include <cstdio>

namespace zov {

QString ModeLigneDeCommande(const QStringList& arguments)
{
    QString mode = arguments.value(1).trimmed().toLower();
    while (mode.startsWith(u'-') || mode.startsWith(u'/'))
        mode.remove(0, 1);
    return mode;
}

namespace {

// Opens the database of the configuration without any dialog and asks it for 1.
int VerifierConnexion()
{
    try {
        Connexion().Ouvrir(TxConnexion::LireParams(TxConnexion::CheminConfig()));
        const int r = Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0);
        Connexion().Fermer();
        return r == 1 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxConnexion::TraduireErreurOuMessage(e).toUtf8().constData());
        return 1;
    }
}

// Replaces a clear password of the configuration by its protected form.
int ProtegerConfiguration()
{
    const QString config = TxConnexion::CheminConfig();
    if (TxConnexion::ProtegerConfig(config))
        return 0;
    std::fprintf(stderr, "%s\n",
                 Format(Traduire("La configuration %s n'a pas pu être protégée (fichier absent, illisible, ou clé de la machine inutilisable)."),
                        {config})
                     .toUtf8()
                     .constData());
    return 1;
}

} // namespace

int ExecuterModeLigneDeCommande(const QStringList& arguments)
{
    const QString mode = ModeLigneDeCommande(arguments);
    if (mode == QLatin1String("verifier-connexion"))
        return VerifierConnexion();
    if (mode == QLatin1String("proteger-config"))
        return ProtegerConfiguration();
    return -1;
}

QStringList ArgumentsDe(int argc, char** argv)
{
    QStringList r;
    for (int i = 0; i < argc; ++i)
        r << QString::fromLocal8Bit(argv[i]);
    return r;
}

bool EstModeLigneDeCommande(const QStringList& arguments)
{
    const QString mode = ModeLigneDeCommande(arguments);
    return mode == QLatin1String("verifier-connexion") || mode == QLatin1String("proteger-config");
}

TxPremiereFenetre::TxPremiereFenetre(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Zov Rorade"));
    auto* disposition = new QVBoxLayout(this);
    disposition->setContentsMargins(0, 0, 0, 0);
    resize(Echelle(1024, PixelsParPouce(this)), Echelle(680, PixelsParPouce(this)));
}

TxVue* TxPremiereFenetre::OuvrirVue(const QString& cle)
{
    delete FVue;
    NoterAction(QStringLiteral("ecran ") + cle); // breadcrumb of incident reports
    const TxClasseVue classe = TxRegistreVues::Classe(cle);
    TxVue* vue = classe ? classe(this) : nullptr;
    if (!vue)
        vue = new TxVueAConstruire(this);
    // Until the navigation tree names the screens, the key is the title.
    vue->SetCle(cle);
    vue->SetTitre(cle);
    layout()->addWidget(vue);
    FVue = vue;
    vue->Activer();
    return vue;
}

void TxPremiereFenetre::closeEvent(QCloseEvent* e)
{
    if (FVue && !FVue->PeutFermer()) {
        e->ignore();
        return;
    }
    e->accept();
    QCoreApplication::quit();
}

namespace {

int Terminer(int code)
{
    TxConnexion::Liberer();
    ArreterClientBase();
    return code;
}

} // namespace

// Read before any window exists; a broken configuration keeps the default.
int ThemeDuPoste()
{
    try {
        return ThemeDeCle(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme"), CleTheme(0)));
    } catch (const std::exception&) {
        return 0;
    }
}

int Demarrer(int argc, char** argv)
{
    if (EstModeLigneDeCommande(ArgumentsDe(argc, argv))) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
        return Terminer(ExecuterModeLigneDeCommande(app.arguments()));
    }
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ZovRivura"));
    AppliquerTheme(ThemeDuPoste());
    AppliquerStyle();
    // Explicit, not static: the libraries' own tests rely on empty defaults.
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerFiltreParcVO();
    InstallerAppuisPaiements();
    InstallerCrochetsVO();
    InstallerAssembleurFacturX();
    InstallerEcransParametres();
    // The message dialogs ask it whether a missing object is the dossier's delay.
    InstallerErreurDeRetardPrevue();
    // Before the login: one check of the update announcement in the
    // background, which serves the whole session.
    TxMiseAJour::Demarrer(TxConnexion::LireReglage(QStringLiteral("MiseAJour"), QStringLiteral("Adresse")));
    {
        TxPremiereFenetre fenetre;
        fenetre.OuvrirVue(QStringLiteral("ACCUEIL"));
        fenetre.show();
        app.exec();
    }
    RetirerErreurDeRetardPrevue();
    // Exit sequence: the connection closed, then an installer recorded for
    // the exit (none is, today) started from its checked copy.
    TxConnexion::Liberer();
    TxMiseAJour::LancerSiDemande();
    return Terminer(0); // every interactive run ends with 0
}

} // namespace zov
