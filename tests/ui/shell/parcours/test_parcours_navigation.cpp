// Every entry of the navigation tree opened by a click of the rail in the
// real main window, on a sample dossier signed in through the login window,
// with every screen installed as at start: as the administrator, then as the
// ordinary account, which sees only what it may open.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "maintenance/JeuExemple.h"
#include "report/preview/Editions.h"
#include "report/templates/Catalogue.h"
#include "screens/28-statistics/Accueil.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/editor/CrochetsAtelier.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesPied.h"
#include "ui/forms/Choix.h"
#include "ui/forms/CrochetPlateforme.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/CrochetPreferences.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/VueAConstruire.h"
#include "ui/foundation/VueAilleurs.h"
#include "ui/impression/Apercu.h"
#include "ui/lists/Fichier.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Fiche.h"
#include "ui/shell/Login.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Shell.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QElapsedTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Entries whose work other screens do: each opens a page that says so, in
// the garage's words, and leads to them (TxVueAilleurs).
const QStringList SansEcran = {
    QStringLiteral("STATS.SYNTHESE"),
    QStringLiteral("STATS.COMPARATIVES"),
    QStringLiteral("STATS.LIBRES"),
    QStringLiteral("ADMIN.IMPRIMANTES"),
    QStringLiteral("TIERS.MODIF_GROUPEE"),
    QStringLiteral("CATALOGUE.MODIF_GROUPEE"),
};

// Entries whose screen is not built yet: they keep the stand-in view (none
// today; a new entry that comes before its screen goes here).
const QStringList EcranAVenir;

// Views of the registry that no entry of the tree opens, shown as a page of
// a screen of the tree: a person reaches them by that page's tab.
const QHash<QString, QString> Hotes = {
    {QStringLiteral("PARAM.ETATS"), QStringLiteral("PARAM.ETATS_TOUS")},
    {QStringLiteral("PARAM.ETATS_SUIVI"), QStringLiteral("PARAM.ETATS_TOUS")},
    {QStringLiteral("PARAM.MENTIONS"), QStringLiteral("PARAM.SOCIETE")},
};

// Views of the registry that no entry, screen or page opens today (the
// delivery and reception variants of the transfer screen): walked as the
// main window opens a screen in its own window.
const QStringList SansRoute = {QStringLiteral("VENTES.LIVRAISONS"), QStringLiteral("ACHATS.RECEPTIONS")};

// Screens whose title says more than their entry does.
const QHash<QString, QString> TitresPropres = {
    {QStringLiteral("PARAM.VILLES"), QStringLiteral("Villes personnalisées")},
    {QStringLiteral("VENTES.TRANSFERTS"), QStringLiteral("Transférer des documents")},
    {QStringLiteral("ACHATS.COMMANDES"), QStringLiteral("Commandes fournisseurs")},
    {QStringLiteral("ACHATS.FACTURES"), QStringLiteral("Factures fournisseurs")},
    {QStringLiteral("ACHATS.TRANSFERTS"), QStringLiteral("Transférer des documents d'achat")},
    {QStringLiteral("STOCKS.MOUVEMENTS"), QStringLiteral("Mouvements de stock")},
    {QStringLiteral("OUTILS.LISTE_AVANCEE"), QStringLiteral("Liste avancée")},
};

bool MemeCle(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// The gender of each list's noun (true: feminine), which its empty text
// agrees with; a list with a new noun adds it here.
const QHash<QString, bool> GenreDesNoms = {
    {QStringLiteral("atelier"), false},
    {QStringLiteral("avoir"), false},
    {QStringLiteral("banque"), true},
    {QStringLiteral("barème"), false},
    {QStringLiteral("bon de livraison"), false},
    {QStringLiteral("bon de réception"), false},
    {QStringLiteral("bon de retour"), false},
    {QStringLiteral("catégorie"), true},
    {QStringLiteral("cession interne"), true},
    {QStringLiteral("civilité"), true},
    {QStringLiteral("classeur"), false},
    {QStringLiteral("client"), false},
    {QStringLiteral("clôture"), true},
    {QStringLiteral("commande"), true},
    {QStringLiteral("commande fournisseur"), true},
    {QStringLiteral("conditionnement"), false},
    {QStringLiteral("demande de prix"), true},
    {QStringLiteral("devis"), false},
    {QStringLiteral("devise"), true},
    {QStringLiteral("document"), false},
    {QStringLiteral("dépôt"), false},
    {QStringLiteral("emplacement"), false},
    {QStringLiteral("entrée du menu Traitements"), true},
    {QStringLiteral("exception tarifaire"), true},
    {QStringLiteral("fabrication"), true},
    {QStringLiteral("forfait"), false},
    {QStringLiteral("facture"), true},
    {QStringLiteral("facture fournisseur"), true},
    {QStringLiteral("famille article"), true},
    {QStringLiteral("famille client"), true},
    {QStringLiteral("famille fournisseur"), true},
    {QStringLiteral("fournisseur"), false},
    {QStringLiteral("gamme"), true},
    {QStringLiteral("grille de tarifs"), true},
    {QStringLiteral("inventaire"), false},
    {QStringLiteral("ligne"), true},
    {QStringLiteral("ligne de commission"), true},
    {QStringLiteral("ligne de stock"), true},
    {QStringLiteral("ligne à réapprovisionner"), true},
    {QStringLiteral("lot"), false},
    {QStringLiteral("main-d'œuvre"), true},
    {QStringLiteral("marque"), true},
    {QStringLiteral("mention"), true},
    {QStringLiteral("mode de règlement"), false},
    {QStringLiteral("modèle"), false},
    {QStringLiteral("motif de mouvement"), false},
    {QStringLiteral("mouvement"), false},
    {QStringLiteral("moyen de paiement"), false},
    {QStringLiteral("niveau de relance"), false},
    {QStringLiteral("ordre de réparation"), false},
    {QStringLiteral("palier d'abattement"), false},
    {QStringLiteral("pays"), false},
    {QStringLiteral("pièce"), true},
    {QStringLiteral("politique d'arrondi"), true},
    {QStringLiteral("périodicité"), true},
    {QStringLiteral("relance"), true},
    {QStringLiteral("relevé"), false},
    {QStringLiteral("remise"), true},
    {QStringLiteral("renvoi de marchandises"), false},
    {QStringLiteral("représentant"), false},
    {QStringLiteral("règlement"), false},
    {QStringLiteral("secteur géographique"), false},
    {QStringLiteral("tarif peinture"), false},
    {QStringLiteral("taux de TVA"), false},
    {QStringLiteral("transporteur"), false},
    {QStringLiteral("type de tarif"), false},
    {QStringLiteral("unité de mesure"), true},
    {QStringLiteral("utilisateur"), false},
    {QStringLiteral("véhicule"), false},
    {QStringLiteral("ville"), true},
    {QStringLiteral("zone supplémentaire"), true},
    {QStringLiteral("échange"), false},
    {QStringLiteral("échéance"), true},
    {QStringLiteral("état"), false},
    {QStringLiteral("état de suivi"), false},
    {QStringLiteral("événement"), false},
};

// « Aucune ville ne correspond… », never « Aucun ville » ; a list with a text
// of its own is left alone.
void VerifierTexteVide(const std::string& nom, TxVue* vue)
{
    auto* liste = dynamic_cast<TxVueFichier*>(vue);
    if (!liste || !liste->Grille())
        return;
    static const QRegularExpression forme(QStringLiteral("^Aucun(e?) (.+) ne correspond aux critères\\.$"));
    const QString texte = liste->Grille()->MessageVide;
    const QRegularExpressionMatch m = forme.match(texte);
    if (!m.hasMatch())
        return;
    const auto genre = GenreDesNoms.constFind(m.captured(2));
    if (genre == GenreDesNoms.cend()) {
        ADD_FAILURE() << nom << " : nom sans genre connu « " << m.captured(2).toStdString() << " »";
        return;
    }
    EXPECT_EQ(!m.captured(1).isEmpty(), genre.value()) << nom << " : « " << texte.toStdString() << " »";
}

bool Dans(const QStringList& liste, const QString& cle)
{
    return std::any_of(liste.begin(), liste.end(), [&](const QString& c) { return MemeCle(c, cle); });
}

// The first paint of any widget of the view of that key.
class TxPremierPeint : public QObject {
public:
    QString Cle;
    QElapsedTimer Chrono;
    qint64 Ms = -1;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (Ms >= 0 || e->type() != QEvent::Paint)
            return false;
        for (QObject* p = o; p; p = p->parent())
            if (auto* v = qobject_cast<TxVue*>(p)) {
                if (MemeCle(v->Cle(), Cle))
                    Ms = Chrono.elapsed();
                break;
            }
        return false;
    }
};

struct TxMesure {
    QString Cle;
    QString Chemin;
    qint64 Ms = 0;
};

// The first field a person reads in a form: the highest, then leftmost,
// text box of its header and shown page that takes typing.
QLineEdit* PremierALaLecture(TxVueFiche* f)
{
    QLineEdit* premier = nullptr;
    QPoint haut;
    for (QLineEdit* e : f->findChildren<QLineEdit*>()) {
        if (!e->isVisibleTo(f) || !e->isEnabled() || e->isReadOnly() || !(e->focusPolicy() & Qt::TabFocus))
            continue;
        const QPoint p = e->mapTo(f, QPoint(0, 0));
        // Fields of one row share their top within a few pixels.
        if (!premier || p.y() + 4 < haut.y() || (std::abs(p.y() - haut.y()) <= 4 && p.x() < haut.x())) {
            premier = e;
            haut = p;
        }
    }
    return premier;
}

class ParcoursNavigation : public ::testing::Test {
protected:
    static inline std::unique_ptr<RacineDeTest> SRacine;
    static inline TxDossierExemple SDossier;

    TxEtatUi FEtat;
    QTemporaryDir FReglages;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FBoites;
    QString FIdentifiant, FMotDePasse;

    static void SetUpTestSuite()
    {
        InstallerAppuisDuProgramme();
        SRacine = std::make_unique<RacineDeTest>();
        QFile::copy(BaseDeTest::Modele(), SRacine->Config().ModelePaquet());
        TxJeuExemple::DefinirDossierJeux(QString::fromLocal8Bit(qgetenv("ZOV_RACINE")) + QStringLiteral("/exemples"));
        SDossier = TxExemple::CreerDossier(QStringLiteral("DEMO"), QString(), QStringLiteral("rivura"), {});
        TxJeuExemple::DefinirDossierJeux(QString());
        SRacine->EcrireConfig(SDossier.Chemin);
        InstallerEcransDuProgramme();
    }
    static void TearDownTestSuite()
    {
        SDossier.Effacer();
        SRacine.reset();
    }

    void SetUp() override
    {
        TxConnexion::DefinirDossierProgramme(FReglages.path());
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        SurVerifierVersion = [](const TxSurVersion& sur) { sur(TxInfoVersion(), {}); };
        SurSonnerie = [] {};
        SurBoiteDemarrage = [this](TxBoiteDemarrage, const QString& texte) {
            FBoites << texte;
            return false;
        };
        SetUpHook();
    }
    // The login window is filled and validated as a person would; any
    // other dialog is a fault of the walk, noted and cancelled.
    void SetUpHook()
    {
        SurMontrerModal = [this](QDialog* d) {
            if (auto* login = qobject_cast<TfrmLogin*>(d)) {
                if (FAuClavier)
                    return ConnecterAuClavier(login);
                if (!login->lstIdentifiant->isHidden())
                    login->lstIdentifiant->ChoisirCode(FIdentifiant);
                else
                    login->edtIdentifiant->SetTexte(FIdentifiant);
                login->edtMotDePasse->SetTexte(FMotDePasse);
                if (login->Connecter())
                    return int(QDialog::Accepted);
                FBoites << QStringLiteral("connexion refusée : ") + login->lblBanniere->Texte();
                return int(QDialog::Rejected);
            }
            QStringList textes{d->windowTitle()};
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                if (!e->Texte().trimmed().isEmpty())
                    textes << e->Texte();
            FBoites << textes.join(QStringLiteral(" | "));
            return int(mrCancel);
        };
    }
    void TearDown() override
    {
        FShell.reset();
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<TxFenetreEcran*>(w))
                delete w;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Attendre([] { return TxTacheFond::EnCours() == 0; });
        Evenements().Arreter();
        Session().Fermer();
        TxNavigation::Liberer();
        if (Connexion().EstOuverte())
            Connexion().Fermer();
        SurMontrerModal = nullptr;
        SurBoiteDemarrage = nullptr;
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        ForcerZonesEcrans({});
        ForcerZoneDeTravail({});
        AttendreThemeEcrit();
        TxConnexion::DefinirDossierProgramme(QString());
    }

    // The login as a person types it: identifier, Tab, password, Tab, Enter.
    bool FAuClavier = false;
    QStringList FFocus; // the control holding the focus after each Tab
    static bool FocusDans(const QWidget* w)
    {
        const QWidget* f = QApplication::focusWidget();
        return f && (f == w || w->isAncestorOf(f));
    }
    int ConnecterAuClavier(TfrmLogin* login)
    {
        login->show();
        QApplication::setActiveWindow(login);
        QApplication::processEvents();
        if (!login->lstIdentifiant->isHidden()) {
            login->lstIdentifiant->ChoisirCode(FIdentifiant);
            login->lstIdentifiant->Focaliser();
        } else {
            login->edtIdentifiant->Focaliser();
            Taper(QApplication::focusWidget(), FIdentifiant);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        FFocus << (FocusDans(login->edtMotDePasse) ? QStringLiteral("mot de passe") : QStringLiteral("autre"));
        Taper(QApplication::focusWidget(), FMotDePasse);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        FFocus << (FocusDans(login->btnValider) ? QStringLiteral("valider") : QStringLiteral("autre"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QApplication::processEvents();
        if (login->result() != QDialog::Accepted)
            FBoites << QStringLiteral("connexion au clavier refusée : ") + login->lblBanniere->Texte();
        return login->result();
    }

    // The start's own path: the configured dossier, the login window, the main window.
    bool Entrer(const QString& identifiant, const QString& motDePasse, bool placementRestaure = false)
    {
        FIdentifiant = identifiant;
        FMotDePasse = motDePasse;
        if (!OuvrirBaseAuDemarrage() || !TfrmLogin::Executer(QString()))
            return false;
        FShell = std::make_unique<TfrmShell>();
        FShell->show();
        if (!QTest::qWaitForWindowExposed(FShell.get()))
            return false;
        FShell->Demarrer();
        // The gallery's size of the main window, unless the walk looks at
        // the one it restores.
        if (!placementRestaure) {
            FShell->setWindowState(Qt::WindowNoState);
            FShell->setGeometry(0, 0, 1360, 860);
        }
        QApplication::processEvents();
        return Session().EstOuverte();
    }

    // The keys of the registry's screens (its forms left out): every view
    // a list may be, those a page of a screen holds included (OuvrirVue).
    static QStringList ClesDesVues()
    {
        QStringList r;
        for (const QString& cle : TxRegistreVues::Cles())
            if (!cle.endsWith(QStringLiteral(".FICHE")))
                r << cle;
        return r;
    }

    // Every entry of the tree, heading by heading, in its order.
    static QVector<TxNoeudNav*> Entrees()
    {
        QVector<TxNoeudNav*> r;
        for (const auto& rubrique : Navigation().Racine()->Enfants()) {
            if (rubrique->EstSeparateur || rubrique->Parametrable)
                continue;
            if (!rubrique->EstRubrique()) {
                r << rubrique.get();
                continue;
            }
            for (const auto& e : rubrique->Enfants())
                if (!e->EstSeparateur)
                    r << e.get();
        }
        return r;
    }

    // The rail's zone of that key scrolled into the list's room; empty when
    // the rail does not show it.
    QRect ZoneVisible(const QString& cle)
    {
        TxRail* rail = FShell->railNav;
        QRect z = rail->ZoneDe(cle);
        if (z.isEmpty())
            return {};
        const QRect liste = rail->ZoneMenu();
        if (!liste.contains(z)) {
            rail->SetOffsetY(std::max(0, rail->OffsetY() + z.center().y() - liste.center().y()));
            QApplication::processEvents();
            z = rail->ZoneDe(cle);
        }
        return liste.contains(z) ? z : QRect();
    }

    // The same, its heading opened first by a click when it is closed.
    QRect ZoneDansLeRail(const TxNoeudNav* n)
    {
        QRect z = ZoneVisible(n->Cle);
        if (z.isEmpty() && n->Parent() && n->Parent()->Parent()) {
            const QRect tete = ZoneVisible(n->Parent()->Cle);
            if (tete.isEmpty())
                return {};
            QTest::mouseClick(FShell->railNav, Qt::LeftButton, {}, tete.center());
            QApplication::processEvents();
            z = ZoneVisible(n->Cle);
        }
        return z;
    }

    // The view of that key, in a tab or in its own window.
    TxVue* VueDe(const QString& cle) const
    {
        if (TxFenetreEcran* f = TxFenetreEcran::Trouver(cle))
            return f->Vue();
        TxVue* v = FShell->VueActive();
        return v && MemeCle(v->Cle(), cle) ? v : nullptr;
    }

    // Opens the entry by a click, checks its view, closes it; the time from
    // the click to the view's first paint.
    qint64 OuvrirEtFermer(TxNoeudNav* n)
    {
        const QString cle = n->Cle;
        const std::string nom = (cle + QStringLiteral(" (") + n->Chemin() + u')').toStdString();
        FBoites.clear();
        const QRect zone = ZoneDansLeRail(n);
        if (zone.isEmpty()) {
            ADD_FAILURE() << nom << " : absent du rail";
            return -1;
        }
        TxPremierPeint peint;
        peint.Cle = cle;
        qApp->installEventFilter(&peint);
        peint.Chrono.start();
        try {
            QTest::mouseClick(FShell->railNav, Qt::LeftButton, {}, zone.center());
            Attendre([&] { return peint.Ms >= 0; }, 10000);
        } catch (const std::exception& e) {
            ADD_FAILURE() << nom << " : exception " << e.what();
        }
        qApp->removeEventFilter(&peint);
        EXPECT_GE(peint.Ms, 0) << nom << " : jamais peint";
        EXPECT_TRUE(FBoites.isEmpty()) << nom << " : " << FBoites.join(u'/').toStdString();
        QPointer<TxVue> vue = VueDe(cle);
        if (!vue) {
            ADD_FAILURE() << nom << " : aucune vue ouverte";
            return peint.Ms;
        }
        const bool bouchon = qobject_cast<TxVueAConstruire*>(vue.data()) != nullptr;
        Photographier(cle, vue.data());
        VerifierTexteVide(nom, vue.data());
        if (!qobject_cast<TxVueAConstruire*>(vue.data()))
            VerifierFocus(nom, vue.data());
        if (Dans(EcranAVenir, cle))
            EXPECT_TRUE(bouchon) << nom << " : a maintenant son écran, à retirer de sa table";
        else
            EXPECT_FALSE(bouchon) << nom << " : vue à construire";
        if (Dans(SansEcran, cle))
            VerifierPageAilleurs(nom, vue.data());
        else
            EXPECT_FALSE(qobject_cast<TxVueAilleurs*>(vue.data())) << nom << " : a son écran, à retirer de sa table";
        // A screen shows no seam of one still to come, nor a key name.
        static const QRegularExpression nomDeCle(QStringLiteral("\\b[A-Z]{3,}\\.[A-Z_]{2,}\\b"));
        if (!bouchon)
            for (TZov_Etiquette* e : vue->findChildren<TZov_Etiquette*>()) {
                const QString t = OterAccents(e->Texte());
                EXPECT_FALSE(t.contains(QStringLiteral("a brancher"), Qt::CaseInsensitive)
                             || t.contains(QStringLiteral("a construire"), Qt::CaseInsensitive)
                             || t.contains(QStringLiteral("cle fonctionnelle"), Qt::CaseInsensitive)
                             || nomDeCle.match(e->Texte()).hasMatch())
                    << nom << " : « " << e->Texte().toStdString() << " »";
            }
        const QStringList titres = TitresPropres.contains(cle) ? QStringList{TitresPropres.value(cle)}
                                                               : QStringList{n->Texte(), n->TitreOnglet()};
        EXPECT_TRUE(titres.contains(vue->Titre()) || titres.contains(vue->TitreOnglet()))
            << nom << " : titre « " << vue->Titre().toStdString() << " »";
        // The home tab stays: it is the one that cannot be closed.
        if (!MemeCle(cle, QStringLiteral("ACCUEIL"))) {
            if (TxFenetreEcran* f = TxFenetreEcran::De(vue.data())) {
                f->close();
            } else {
                FShell->FermerVue(vue.data());
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QApplication::processEvents();
            EXPECT_FALSE(TxFenetreEcran::Trouver(cle)) << nom << " : fenêtre restée ouverte";
            EXPECT_EQ(FShell->onglets->IndexDe(cle), -1) << nom << " : onglet resté ouvert";
        }
        EXPECT_TRUE(FBoites.isEmpty()) << nom << " à la fermeture : " << FBoites.join(u'/').toStdString();
        return peint.Ms;
    }

    // A page of an entry whose work other screens do: what the program does
    // not do there and what does it, each button leading to a screen of the
    // tree this account may open, the first holding the keyboard.
    static void VerifierPageAilleurs(const std::string& nom, TxVue* vue)
    {
        auto* page = qobject_cast<TxVueAilleurs*>(vue);
        ASSERT_TRUE(page) << nom << " : pas de page qui dise où faire ce travail";
        EXPECT_FALSE(Rogner(page->Ailleurs().Constat).isEmpty()) << nom;
        EXPECT_FALSE(Rogner(page->Ailleurs().Ailleurs).isEmpty()) << nom;
        for (const auto& [libelle, cible] : page->Ailleurs().Ecrans) {
            EXPECT_TRUE(Navigation().Trouver(cible)) << nom << " : « " << libelle.toStdString() << " » mène hors du menu";
            EXPECT_TRUE(TxRegistreVues::EstInscrite(cible)) << nom << " : « " << libelle.toStdString() << " » sans écran";
        }
        for (TZov_Bouton* b : page->Boutons())
            EXPECT_TRUE(b->isVisibleTo(page)) << nom << " : « " << b->Libelle().toStdString() << " » caché";
        if (!page->Boutons().isEmpty())
            EXPECT_EQ(page->window()->focusWidget(), page->Boutons().first()) << nom;
    }

    // The opened screen holds its window's keyboard focus in one of its
    // fields (or its grid): typing goes there at once. A screen with nothing to type
    // into (a stand-in, a board of cards) may keep it on a button.
    static void VerifierFocus(const std::string& nom, TxVue* vue)
    {
        QWidget* premier = PremierChamp(vue);
        if (!premier)
            return;
        // The window's own focus: where the typing goes while it is active.
        QWidget* f = vue->window()->focusWidget();
        EXPECT_TRUE(zov::FocusDansVue(vue)) << nom << " : focus sur " << (f ? f->metaObject()->className() : "rien")
                                    << ", premier champ " << premier->metaObject()->className();
    }

    // A new record, untouched: « nouvelle », never « modifiée »; the focus
    // in its first field; in a window that fits the screen, no page shows a
    // scroll bar.
    static void VerifierFicheNeuve(const QString& cle, TxVueFiche* fiche)
    {
        const std::string nom = (cle + QStringLiteral(" [") + fiche->Bandeau()->Titre() + u']').toStdString();
        EXPECT_FALSE(fiche->Bandeau()->Modifiee()) << nom << " : « modifiée » sur une fiche intacte";
        EXPECT_TRUE(fiche->Bandeau()->Nouvelle()) << nom;
        EXPECT_TRUE(fiche->BtnEnregistrer()->isEnabled()) << nom;
        VerifierFocus(nom, fiche);
        // The caret in the form's first field, where the typing starts.
        if (QLineEdit* premier = PremierALaLecture(fiche)) {
            QWidget* focus = fiche->window()->focusWidget();
            EXPECT_EQ(focus, premier) << nom << " : focus sur " << (focus ? focus->metaObject()->className() : "rien")
                                      << " « " << qPrintable(focus && focus->parentWidget() ? focus->parentWidget()->objectName() : QString())
                                      << " », premier champ « "
                                      << qPrintable(premier->parentWidget() ? premier->parentWidget()->objectName() : QString()) << " »";
        }
        const QRect zone = ZoneDeTravail(fiche->window()->geometry().center());
        const QSize besoin = fiche->TailleContenu();
        if (besoin.width() > zone.width() - 40 || besoin.height() > zone.height() - 60)
            return;
        for (QScrollArea* a : fiche->findChildren<QScrollArea*>()) {
            if (!a->isVisibleTo(fiche) || !a->widget())
                continue;
            EXPECT_FALSE(a->verticalScrollBar()->isVisibleTo(a))
                << nom << " : barre verticale, page " << a->widget()->minimumHeight() << " dans " << a->viewport()->height();
            EXPECT_FALSE(a->horizontalScrollBar()->isVisibleTo(a))
                << nom << " : barre horizontale, page " << a->widget()->minimumWidth() << " dans " << a->viewport()->width();
        }
    }

    // The view of a key of the registry opened as a person reaches it: an
    // entry of the tree by the main window, a page of a screen by its tab
    // (Alt and its letter), a view without a route in its own window; null
    // when none comes up.
    TxVue* OuvrirVue(const QString& cle)
    {
        if (SansRoute.contains(cle)) {
            const TxClasseVue classe = TxRegistreVues::Classe(cle);
            if (!classe)
                return nullptr;
            TxVue* vue = classe(nullptr);
            vue->SetCle(cle);
            TxFenetreEcran::CreerPour(vue, cle)->MontrerDevant();
            QApplication::processEvents();
            return VueDe(cle);
        }
        const QString hote = Hotes.value(cle);
        FShell->Ouvrir(hote.isEmpty() ? cle : hote);
        QApplication::processEvents();
        if (hote.isEmpty())
            return VueDe(cle);
        TxVue* h = VueDe(hote);
        if (!h)
            return nullptr;
        QApplication::setActiveWindow(h->window());
        const auto montree = [&]() -> TxVue* {
            for (TxVue* v : h->findChildren<TxVue*>())
                if (MemeCle(v->Cle(), cle) && v->isVisibleTo(h->window()))
                    return v;
            return nullptr;
        };
        for (TZov_Sections* s : h->findChildren<TZov_Sections*>())
            for (int i = 0; i < s->NbRubriques(); ++i) {
                const QChar l = s->Lettre(i);
                if (s->GetRubrique(i).Masquee || l.isNull())
                    continue;
                QWidget* depart = QApplication::focusWidget();
                if (!depart || !h->isAncestorOf(depart))
                    depart = h;
                QTest::keyClick(depart, Qt::Key(Qt::Key_A + (l.unicode() - u'A')), Qt::AltModifier);
                QApplication::processEvents();
                if (TxVue* v = montree())
                    return v;
            }
        return nullptr;
    }

    // The list of that key opened as OuvrirVue opens it, its boxes noted
    // afresh; null, put away, for a hidden entry, a page elsewhere or a view
    // that is no list.
    TxVueFichier* OuvrirListe(const QString& cle)
    {
        if (Navigation().Masquee(cle) || Dans(SansEcran, cle))
            return nullptr;
        FBoites.clear();
        auto* liste = dynamic_cast<TxVueFichier*>(OuvrirVue(cle));
        if (!liste)
            Ranger(cle);
        return liste;
    }

    // Whatever an entry left open is put away without a question: its forms,
    // its view (the home tab stays; a page's screen for a page); the walk's
    // hook back.
    void Ranger(const QString& cleVue)
    {
        const QString cle = Hotes.value(cleVue, cleVue);
        SurMontrerModal = [](QDialog*) { return int(mrNo); };
        for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
            f->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (TxVue* v = VueDe(cle); v && !MemeCle(cle, QStringLiteral("ACCUEIL")))
            FShell->FermerVue(v);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        SetUpHook();
    }

    // The administrator's walk leaves a picture of each screen, in its
    // window, in the gallery's folder the build names.
    QString FGalerie;
    void Photographier(const QString& cle, TxVue* vue)
    {
        if (FGalerie.isEmpty())
            return;
        QWidget* fenetre = TxFenetreEcran::De(vue) ? static_cast<QWidget*>(TxFenetreEcran::De(vue)) : FShell.get();
        // The screen as it settles, its readings done.
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 5000);
        QApplication::processEvents();
        QDir().mkpath(FGalerie);
        EXPECT_TRUE(fenetre->grab().save(FGalerie + u'/' + cle.toLower().replace(u'.', u'-') + QStringLiteral(".png")))
            << qPrintable(cle);
    }

    void Imprimer(QVector<TxMesure> mesures, const char* compte)
    {
        std::sort(mesures.begin(), mesures.end(), [](const TxMesure& a, const TxMesure& b) { return a.Ms > b.Ms; });
        std::printf("Ouverture des entrées (%s), du clic au premier dessin :\n", compte);
        for (const TxMesure& m : mesures)
            std::printf("%6lld ms  %s  (%s)\n", static_cast<long long>(m.Ms), qPrintable(m.Cle), qPrintable(m.Chemin));
        std::fflush(stdout);
    }
};

TEST_F(ParcoursNavigation, LAdministrateurOuvreChaqueEntree)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    ASSERT_TRUE(Session().Utilisateur().EstAdmin);
    FGalerie = qEnvironmentVariable("ZOV_GALERIE_PARCOURS");
    // The home view replaces the stand-in at once.
    ASSERT_TRUE(FShell->VueActive());
    EXPECT_FALSE(qobject_cast<TxVueAConstruire*>(FShell->VueActive()));
    EXPECT_TRUE(FBoites.isEmpty()) << qPrintable(FBoites.join(u'/'));
    // The sample keeps its stock in several depots, with the preference
    // that says so: « Dépôts » is in the rail and opens like the rest.
    EXPECT_GE(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM DEPOTS WHERE ACTIF"), {}, -1), 2);
    ASSERT_FALSE(Navigation().Masquee(QStringLiteral("STOCKS.DEPOTS")));
    QVector<TxMesure> mesures;
    QStringList masquees;
    bool depots = false;
    for (TxNoeudNav* n : Entrees()) {
        EXPECT_TRUE(Session().A(n->Cle, dVoir)) << qPrintable(n->Cle);
        // An entry a preference hides (one depot only) is not in the rail.
        if (Navigation().Masquee(n->Cle)) {
            masquees << n->Cle;
            EXPECT_TRUE(ZoneDansLeRail(n).isEmpty()) << qPrintable(n->Cle) << " : masquée mais montrée";
            continue;
        }
        depots = depots || MemeCle(n->Cle, QStringLiteral("STOCKS.DEPOTS"));
        mesures.append({n->Cle, n->Chemin(), OuvrirEtFermer(n)});
    }
    Imprimer(mesures, "administrateur");
    EXPECT_TRUE(masquees.isEmpty()) << qPrintable(masquees.join(u'/'));
    EXPECT_TRUE(depots) << "« Dépôts » jamais ouvert";
    // Both tables name entries of the tree.
    for (const QString& c : SansEcran + EcranAVenir)
        EXPECT_TRUE(Navigation().Trouver(c)) << qPrintable(c);
}

TEST_F(ParcoursNavigation, LEmployeNeVoitQueCeQuIlPeutOuvrir)
{
    ASSERT_TRUE(Entrer(QStringLiteral("employe"), SDossier.MotDePasseEmploye)) << qPrintable(FBoites.join(u'/'));
    ASSERT_FALSE(Session().Utilisateur().EstAdmin);
    QVector<TxMesure> mesures;
    int caches = 0;
    for (TxNoeudNav* n : Entrees()) {
        if (Navigation().Visible(n->Cle)) {
            mesures.append({n->Cle, n->Chemin(), OuvrirEtFermer(n)});
            continue;
        }
        ++caches;
        EXPECT_TRUE(ZoneDansLeRail(n).isEmpty()) << qPrintable(n->Cle) << " : montré à qui ne peut l'ouvrir";
        const QVector<TxResultatRecherche> trouves = Navigation().Rechercher(n->Texte(), 500);
        EXPECT_TRUE(std::none_of(trouves.begin(), trouves.end(), [n](const TxResultatRecherche& r) { return r.Noeud == n; }))
            << qPrintable(n->Cle) << " : proposé par la recherche";
        // Reached all the same (a key, a link of another screen): one French
        // box that names the entry, and nothing opens.
        FBoites.clear();
        FShell->Ouvrir(n->Cle);
        QApplication::processEvents();
        const std::string nom = (n->Cle + QStringLiteral(" (") + n->Chemin() + u')').toStdString();
        ASSERT_EQ(FBoites.size(), 1) << nom << " : " << FBoites.join(u'/').toStdString();
        EXPECT_TRUE(FBoites.first().contains(n->Texte())) << nom << " : « " << FBoites.first().toStdString() << " »";
        EXPECT_FALSE(FBoites.first().contains(n->Cle)) << nom << " : la clé dite à la personne";
        EXPECT_FALSE(VueDe(n->Cle)) << nom << " : ouvert malgré le refus";
    }
    Imprimer(mesures, "employé");
    // The account reaches its work, not the administration.
    EXPECT_GT(caches, 0);
    EXPECT_GT(mesures.size(), 20);
    EXPECT_FALSE(Navigation().Visible(QStringLiteral("ADMIN.UTILISATEURS")));
    EXPECT_TRUE(Navigation().Visible(QStringLiteral("VENTES.FACTURES")));
}

// A laptop of 1360 × 768, its task bar taking 40 pixels, after a bigger
// screen: the main window and a quote's window come back from the
// geometries saved there, fitted to this one; each main screen, the new
// records of the catalogue, the used vehicles and the customers, a quote
// and an invoice's preview open within the screen, each control within
// its window. Their pictures go to the gallery's folder.
TEST_F(ParcoursNavigation, LesEcransPrincipauxTiennentSurUnPortableDe1360x768)
{
    const QRect zone(0, 0, 1360, 728);
    ForcerZonesEcrans({zone});
    ForcerZoneDeTravail(zone);
    // The home's cards in their places at once: each step of its animation ends it.
    qint64 horloge = 1;
    TxVueAccueil::DefinirHorlogeAnimation([&horloge] { return horloge += 10000; });
    const auto reglages = [](const QString& rectangle, const QString& devis) {
        TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle"), rectangle);
        TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Maximise"), rectangle.isEmpty() ? QString() : QStringLiteral("0"));
        TxConnexion::EcrireReglage(QStringLiteral("Fenetres"), QStringLiteral("DEVCLI"), devis);
    };
    reglages(QStringLiteral("120,70,1480,930"), QStringLiteral("100;80;1500;950"));
    const bool entre = Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur, true);
    reglages({}, {});
    ASSERT_TRUE(entre) << qPrintable(FBoites.join(u'/'));
    QString dossier = qEnvironmentVariable("ZOV_GALERIE_PARCOURS");
    if (!dossier.isEmpty()) {
        dossier += QStringLiteral("/1360x768");
        QDir().mkpath(dossier);
    }
    QStringList defauts;
    const auto verifier = [&](const QString& nom, QWidget* fenetre) {
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 5000);
        Attendre([fenetre] {
            const auto accueils = fenetre->findChildren<TxVueAccueil*>();
            return std::none_of(accueils.begin(), accueils.end(), [](const TxVueAccueil* a) { return a->AnimationActive(); });
        });
        QApplication::processEvents();
        for (const QString& d : DefautsEcran(fenetre, zone))
            defauts << nom + QStringLiteral(" : ") + d;
        QImage image;
        // A ring's legend ends in an ellipsis on purpose, as on the gallery's
        // sheets; the sub-title of its card it paints shows whole.
        QStringList sousTitres;
        for (const TZov_Carte* carte : fenetre->findChildren<TZov_Carte*>())
            if (!carte->SousTitre().isEmpty())
                sousTitres << QStringLiteral("« ") + carte->SousTitre() + QStringLiteral(" »");
        for (const QString& c : TextesCoupes(fenetre, [&] { image = fenetre->grab().toImage(); }))
            if (!c.startsWith(QStringLiteral("TZov_Anneau « "))
                || std::any_of(sousTitres.begin(), sousTitres.end(), [&c](const QString& t) { return c.endsWith(t); }))
                defauts << nom + QStringLiteral(" : texte coupé : ") + c;
        if (!dossier.isEmpty())
            EXPECT_TRUE(image.save(dossier + u'/' + QString(nom).toLower().replace(u'.', u'-') + QStringLiteral(".png")));
    };
    verifier(QStringLiteral("principale"), FShell.get());
    const QStringList ecrans = {
        QStringLiteral("ACCUEIL"), QStringLiteral("TIERS.CLIENTS"), QStringLiteral("TIERS.FOURNISSEURS"),
        QStringLiteral("VEHICULES.FICHIER"), QStringLiteral("VOVN.PARC"), QStringLiteral("CATALOGUE.ARTICLES"),
        QStringLiteral("CATALOGUE.MO"), QStringLiteral("VENTES.DEVIS"), QStringLiteral("VENTES.OR"),
        QStringLiteral("VENTES.FACTURES"), QStringLiteral("VENTES.PERIODIQUES"), QStringLiteral("ACHATS.COMMANDES"),
        QStringLiteral("ACHATS.FACTURES"), QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"),
        QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), QStringLiteral("FINANCIER.RELANCES_CLIENTS"),
        QStringLiteral("STOCKS.SITUATION"), QStringLiteral("PARAM.COMMISSIONS"), QStringLiteral("STATS.CLIENTS"),
        QStringLiteral("PARAM.SOCIETE")};
    const QStringList AvecFicheNeuve = {QStringLiteral("TIERS.CLIENTS"), QStringLiteral("VEHICULES.FICHIER"),
                                        QStringLiteral("VOVN.PARC"), QStringLiteral("CATALOGUE.ARTICLES"),
                                        QStringLiteral("CATALOGUE.MO"), QStringLiteral("VENTES.DEVIS"),
                                        QStringLiteral("VENTES.FACTURES")};
    for (const QString& cle : ecrans) {
        FBoites.clear();
        FShell->Ouvrir(cle);
        QApplication::processEvents();
        QPointer<TxVue> vue = VueDe(cle);
        if (!vue) {
            ADD_FAILURE() << qPrintable(cle) << " : aucune vue ouverte";
            continue;
        }
        verifier(cle, vue->window());
        // A new record's window on the same screen.
        auto* liste = qobject_cast<TxVueFichier*>(vue.data());
        TZov_Bouton* nouveau = liste && AvecFicheNeuve.contains(cle) ? liste->Bouton(QStringLiteral("NOUVEAU")) : nullptr;
        EXPECT_EQ(nouveau != nullptr, AvecFicheNeuve.contains(cle)) << qPrintable(cle);
        if (nouveau) {
            const int avant = int(TxFenetreFiche::Toutes().size());
            nouveau->Cliquer();
            QApplication::processEvents();
            const auto fenetres = TxFenetreFiche::Toutes();
            EXPECT_GT(fenetres.size(), avant) << qPrintable(cle);
            if (fenetres.size() > avant) {
                verifier(cle + QStringLiteral(".nouveau"), fenetres.last());
                // The caret in its first field, where the typing starts: the code where there is one.
                TxVueFiche* fiche = fenetres.last()->Fiche();
                QLineEdit* premier = fiche ? PremierALaLecture(fiche) : nullptr;
                EXPECT_TRUE(premier) << qPrintable(cle);
                QWidget* focus = fenetres.last()->focusWidget();
                EXPECT_TRUE(premier && focus == premier)
                    << qPrintable(cle) << " : focus sur " << (focus ? focus->metaObject()->className() : "rien") << " « "
                    << qPrintable(focus ? focus->parentWidget()->objectName() : QString()) << " », premier champ « "
                    << qPrintable(premier && premier->parentWidget() ? premier->parentWidget()->objectName() : QString()) << " »";
            }
            SurMontrerModal = [](QDialog*) { return int(mrNo); };
            for (TxFenetreFiche* f : TxFenetreFiche::Toutes())
                f->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            SetUpHook();
        }
        EXPECT_TRUE(FBoites.isEmpty()) << qPrintable(cle) << " : " << qPrintable(FBoites.join(u'/'));
        if (vue && !MemeCle(cle, QStringLiteral("ACCUEIL"))) {
            if (TxFenetreEcran* f = TxFenetreEcran::De(vue.data()))
                f->close();
            else
                FShell->FermerVue(vue.data());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    // An invoice's preview, from the list's print menu, on the shipped template.
    report::InstallerModelesUsine(report::DossierModelesCourant(), qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
    FShell->Ouvrir(QStringLiteral("VENTES.FACTURES"));
    QApplication::processEvents();
    auto* factures = qobject_cast<TxVueFichier*>(VueDe(QStringLiteral("VENTES.FACTURES")));
    ASSERT_TRUE(factures);
    factures->Grille()->AllerA(0);
    factures->Bouton(QStringLiteral("IMPRIMER"))->Cliquer();
    QMenu* menu = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<QMenu*>(w); m && m->isVisible())
            menu = m;
    ASSERT_TRUE(menu);
    QAction* document = nullptr;
    for (QAction* a : menu->actions())
        if (a->text().startsWith(QStringLiteral("Le document facture")) && !a->text().endsWith(QStringLiteral("e-mail…")))
            document = a;
    menu->hide();
    ASSERT_TRUE(document);
    document->trigger();
    // In its own window, or in a tab of the main window as the workstation chooses.
    TFApercu* apercu = nullptr;
    Attendre([&apercu] {
        for (QWidget* w : QApplication::allWidgets())
            if (auto* a = dynamic_cast<TFApercu*>(w); a && a->isVisible() && !a->EnCours())
                apercu = a;
        return apercu != nullptr;
    });
    ASSERT_TRUE(apercu) << qPrintable(FBoites.join(u'/'));
    verifier(QStringLiteral("apercu"), apercu->window());
    TxVueAccueil::DefinirHorlogeAnimation({});
    EXPECT_TRUE(defauts.isEmpty()) << qPrintable(defauts.join(u'\n'));
}

// Where a button of a screen lies for the person: whole on the screen's
// work area and not cut by its window or a parent; one on a plan that
// scrolls (« ZovDefile », a scroll area) is reached by scrolling it, so its
// plan's visible part is what must lie on the work area.
QString BoutonInjoignable(TZov_Bouton* b, const QRect& zone)
{
    QWidget* montre = b;
    for (QWidget* w = b->parentWidget(); w && !w->isWindow(); w = w->parentWidget())
        if (w->property("ZovDefile").toBool() || qobject_cast<QScrollArea*>(w)) {
            montre = qobject_cast<QScrollArea*>(w) ? static_cast<QScrollArea*>(w)->viewport() : w->parentWidget();
            break;
        }
    const QRect vu = montre == b ? QRect(b->mapToGlobal(QPoint(0, 0)), b->size())
                                 : QRect(montre->mapToGlobal(QPoint(0, 0)), montre->size());
    if (!zone.contains(vu))
        return QStringLiteral("hors de l'écran (%1,%2 %3×%4)").arg(vu.x()).arg(vu.y()).arg(vu.width()).arg(vu.height());
    if (montre == b && b->visibleRegion() != QRegion(b->rect()))
        return QStringLiteral("coupé par sa fenêtre ou son conteneur");
    return {};
}

// The whole menu walked again in the real program's conditions: a window
// manager that decorates the windows and keeps a panel, on a screen of
// 1360 × 768 (sous_gestionnaire.sh beside this file starts Xvfb and IceWM
// and names it; without it, ignored). Every entry opens within the work area the
// manager leaves, and every button of every screen is reached.
TEST_F(ParcoursNavigation, SousUnGestionnaireDeFenetresChaqueBoutonSeJoint)
{
    const QString gestionnaire = qEnvironmentVariable("ZOV_GESTIONNAIRE_FENETRES");
    if (gestionnaire.isEmpty() || QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "sans gestionnaire de fenêtres (sous_gestionnaire.sh le lance)";
    // The screen and the work area the manager announces, not the walk's.
    ForcerZonesEcrans({});
    ForcerZoneDeTravail({});
    qint64 horloge = 1;
    TxVueAccueil::DefinirHorlogeAnimation([&horloge] { return horloge += 10000; });
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur, true)) << qPrintable(FBoites.join(u'/'));
    const QRect ecran = QGuiApplication::primaryScreen()->geometry();
    const QRect zone = ZoneDeTravail(FShell->geometry().center());
    EXPECT_EQ(ecran.size(), QSize(1360, 768));
    EXPECT_LT(zone.height(), ecran.height()) << "le panneau du gestionnaire prend sa place";
    QString dossier = qEnvironmentVariable("ZOV_GALERIE_PARCOURS");
    if (!dossier.isEmpty()) {
        dossier += QStringLiteral("/gestionnaire-1360x768");
        QDir().mkpath(dossier);
    }
    QStringList defauts;
    int boutons = 0, ecrans = 0;
    for (TxNoeudNav* n : Entrees()) {
        if (Navigation().Masquee(n->Cle))
            continue;
        FBoites.clear();
        FShell->Ouvrir(n->Cle);
        QApplication::processEvents();
        QPointer<TxVue> vue = VueDe(n->Cle);
        if (!vue) {
            defauts << n->Cle + QStringLiteral(" : aucune vue ouverte");
            continue;
        }
        ++ecrans;
        QWidget* fenetre = vue->window();
        QTest::qWaitForWindowExposed(fenetre);
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 5000);
        QApplication::processEvents();
        // A maximised window's borders lie past the screen's edge, as the
        // manager puts them: its client area is what must fit.
        const QRect cadre = fenetre->isMaximized() ? fenetre->geometry() : fenetre->frameGeometry();
        if (!zone.contains(cadre))
            defauts << n->Cle + QStringLiteral(" : fenêtre hors de la zone (%1,%2 %3×%4)")
                                    .arg(cadre.x()).arg(cadre.y()).arg(cadre.width()).arg(cadre.height());
        for (const QString& d : DefautsEcran(fenetre, zone))
            defauts << n->Cle + QStringLiteral(" : ") + d;
        for (TZov_Bouton* b : vue->findChildren<TZov_Bouton*>()) {
            if (!b->isVisibleTo(fenetre) || b->width() <= 0 || b->height() <= 0)
                continue;
            ++boutons;
            const QString d = BoutonInjoignable(b, zone);
            if (!d.isEmpty())
                defauts << n->Cle + QStringLiteral(" : « ") + b->Libelle() + QStringLiteral(" » ") + d;
        }
        if (!dossier.isEmpty())
            fenetre->grab().save(dossier + u'/' + n->Cle.toLower().replace(u'.', u'-') + QStringLiteral(".png"));
        if (!MemeCle(n->Cle, QStringLiteral("ACCUEIL"))) {
            if (TxFenetreEcran* f = TxFenetreEcran::De(vue.data()))
                f->close();
            else
                FShell->FermerVue(vue.data());
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    }
    TxVueAccueil::DefinirHorlogeAnimation({});
    std::printf("Sous %s : %d écrans, %d boutons joints dans %d×%d (zone %d×%d).\n", qPrintable(gestionnaire), ecrans, boutons,
                ecran.width(), ecran.height(), zone.width(), zone.height());
    EXPECT_GT(ecrans, 100);
    EXPECT_TRUE(defauts.isEmpty()) << qPrintable(defauts.join(u'\n'));
}

// Every list of the tree whose « Nouveau » opens a record form: the new
// record, untouched, closes by « Fermer » without asking to be saved.
TEST_F(ParcoursNavigation, UneFicheNeuveIntacteSeFermeSansQuestion)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    int essayees = 0;
    for (TxNoeudNav* n : Entrees()) {
        if (Navigation().Masquee(n->Cle) || Dans(SansEcran, n->Cle))
            continue;
        FBoites.clear();
        FShell->Ouvrir(n->Cle);
        QApplication::processEvents();
        auto* liste = dynamic_cast<TxVueFichier*>(VueDe(n->Cle));
        TZov_Bouton* nouveau = liste ? liste->Bouton(QStringLiteral("NOUVEAU")) : nullptr;
        if (nouveau && !nouveau->isHidden() && nouveau->isEnabled() && FBoites.isEmpty()) {
            const int avant = int(TxFenetreFiche::Toutes().size());
            nouveau->Cliquer();
            QApplication::processEvents();
            const auto fenetres = TxFenetreFiche::Toutes();
            TxVueFiche* fiche = fenetres.size() > avant ? fenetres.last()->Fiche() : dynamic_cast<TxVueFiche*>(FShell->VueActive());
            if (fiche && FBoites.isEmpty() && fiche->BtnFermer() && !fiche->BtnFermer()->isHidden()) {
                ++essayees;
                QApplication::processEvents();
                VerifierFicheNeuve(n->Cle, fiche);
                // A picture of each new record's window, beside the screens'.
                if (const QString dossier = qEnvironmentVariable("ZOV_GALERIE_PARCOURS"); !dossier.isEmpty()) {
                    QDir().mkpath(dossier + QStringLiteral("/nouvelles"));
                    fiche->window()->grab().save(dossier + QStringLiteral("/nouvelles/")
                                                 + n->Cle.toLower().replace(u'.', u'-') + QStringLiteral(".png"));
                }
                QPointer<TxVueFiche> garde = fiche;
                fiche->BtnFermer()->Cliquer();
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
                QApplication::processEvents();
                EXPECT_TRUE(FBoites.isEmpty()) << qPrintable(n->Cle) << " : " << qPrintable(FBoites.join(u'/'));
                EXPECT_FALSE(garde && garde->isVisible()) << qPrintable(n->Cle) << " : fiche restée ouverte";
            }
        }
        Ranger(n->Cle);
    }
    std::printf("Fiches neuves fermées sans question : %d\n", essayees);
    EXPECT_GT(essayees, 40);
}

// A page saying where the work is done, in its own window, gives way to
// the screen its button opens: the page's window closes, the screen shows
// in front, in its tab or its own window; every button reached by keyboard.
TEST_F(ParcoursNavigation, UnePageAilleursEnFenetreLaissePlaceALEcranQuElleOuvre)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    int essayees = 0;
    for (const QString& cle : SansEcran) {
        if (!EcranEnFenetre(cle))
            continue;
        FBoites.clear();
        FShell->Ouvrir(cle);
        QApplication::processEvents();
        auto* page = qobject_cast<TxVueAilleurs*>(VueDe(cle));
        ASSERT_TRUE(page) << qPrintable(cle);
        ASSERT_TRUE(TxFenetreEcran::Trouver(cle)) << qPrintable(cle) << " : pas dans sa fenêtre";
        ASSERT_FALSE(page->Boutons().isEmpty()) << qPrintable(cle);
        const QString cible = page->Ailleurs().Ecrans.first().second;
        // By keyboard: the first button holds the focus, Space presses it.
        TZov_Bouton* premier = page->Boutons().first();
        premier->setFocus(Qt::TabFocusReason);
        QTest::keyClick(premier, Qt::Key_Space);
        QCoreApplication::sendPostedEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        EXPECT_FALSE(TxFenetreEcran::Trouver(cle)) << qPrintable(cle) << " : la page reste devant « " << qPrintable(cible) << " »";
        EXPECT_TRUE(VueDe(cible)) << qPrintable(cle) << " : « " << qPrintable(cible) << " » pas ouvert";
        EXPECT_TRUE(FBoites.isEmpty()) << qPrintable(cle) << " : " << qPrintable(FBoites.join(u'/'));
        ++essayees;
        SurMontrerModal = [](QDialog*) { return int(mrNo); };
        if (TxVue* v = VueDe(cible)) {
            if (TxFenetreEcran* f = TxFenetreEcran::De(v))
                f->close();
            else if (!MemeCle(cible, QStringLiteral("ACCUEIL")))
                FShell->FermerVue(v);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
        SetUpHook();
    }
    EXPECT_EQ(essayees, 2);
}

// Every list of the tree with a button that creates takes Ctrl+N: one
// button is pressed, several are offered in a menu under the first; the
// form each opens is one whose new records the list makes current once
// saved. A creating button left out of the list's ClesNouveau is a fault.
TEST_F(ParcoursNavigation, ChaqueListeCreeParCtrlNEtMontreCeQuElleCree)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    static const QRegularExpression creer(QStringLiteral("^(Nouveau|Nouvelle|Nouvel|Créer)\\b"));
    const auto crochet = SurOuvrirFiche;
    QStringList defauts;
    int listes = 0, menus = 0;
    for (const QString& cle : ClesDesVues()) {
        TxVueFichier* liste = OuvrirListe(cle);
        if (!liste)
            continue;
        const QStringList cles = liste->ClesNouveau();
        for (const QString& c : liste->ClesBarre().split(u',')) {
            const TZov_Bouton* b = liste->Bouton(c);
            if (b && creer.match(b->Libelle()).hasMatch() && !cles.contains(c, Qt::CaseInsensitive))
                defauts << cle + QStringLiteral(" : « ") + b->Libelle() + QStringLiteral(" » hors de Ctrl+N");
        }
        const QVector<TZov_Bouton*> nouveaux = liste->BoutonsNouveau();
        if (!nouveaux.isEmpty()) {
            ++listes;
            QStringList ouvertes;
            int dialogues = 0;
            SurOuvrirFiche = [&](const QString& cleVue, const QString&, const QString&) { ouvertes << cleVue; };
            SurMontrerModal = [&](QDialog*) {
                ++dialogues;
                return int(mrCancel);
            };
            int touche = Qt::Key_N;
            EXPECT_TRUE(liste->TraiterTouche(touche, Qt::ControlModifier)) << qPrintable(cle);
            QApplication::processEvents();
            if (nouveaux.size() > 1) {
                ++menus;
                QMenu* menu = liste->MenuNouveau();
                if (!menu || !menu->isVisible() || menu->actions().size() != nouveaux.size()) {
                    defauts << cle + QStringLiteral(" : Ctrl+N n'offre pas ses ") + QString::number(nouveaux.size())
                                   + QStringLiteral(" créations");
                } else {
                    EXPECT_EQ(menu->activeAction(), menu->actions().first()) << qPrintable(cle);
                    menu->close();
                    for (QAction* a : menu->actions())
                        a->trigger();
                }
            }
            // A list whose « Nouveau » asks what to create shows its menu.
            bool menuOuvert = false;
            for (QMenu* m : liste->findChildren<QMenu*>())
                if (m->isVisible()) {
                    menuOuvert = true;
                    m->close();
                }
            if (ouvertes.isEmpty() && dialogues == 0 && !menuOuvert)
                defauts << cle + QStringLiteral(" : Ctrl+N n'ouvre rien");
            const QStringList montrees = liste->FichesMontrees();
            for (const QString& f : ouvertes)
                if (!montrees.contains(f, Qt::CaseInsensitive))
                    defauts << cle + QStringLiteral(" : ne reprend pas ce que crée ") + f;
            SurOuvrirFiche = crochet;
        }
        Ranger(cle);
    }
    SurOuvrirFiche = crochet;
    std::printf("Listes qui créent par Ctrl+N : %d, dont %d par un menu\n", listes, menus);
    EXPECT_TRUE(defauts.isEmpty()) << qPrintable(defauts.join(u'\n'));
    EXPECT_GT(listes, 40);
    EXPECT_GE(menus, 1);
}

namespace {

// A control as the failures name it: its title, else its name, else its class.
QString NomDe(const QWidget* w)
{
    if (auto* c = qobject_cast<const TZov_ChampBase*>(w); c && !c->Titre().isEmpty())
        return QStringLiteral("« ") + c->Titre() + QStringLiteral(" »");
    if (auto* b = qobject_cast<const TZov_Bouton*>(w); b && !b->Libelle().isEmpty())
        return QStringLiteral("« ") + b->Libelle() + QStringLiteral(" »");
    if (auto* c = qobject_cast<const TZov_Case*>(w); c && !c->Libelle().isEmpty())
        return QStringLiteral("« ") + c->Libelle() + QStringLiteral(" »");
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// The controls of a header as a person reads them: rows of units that share
// at least half the smaller one's height with one of the row, rows from the
// top, each left to right; a unit is a control, or a panel drawn on the
// header (the controls of one « ZovPanneau », a column of TxBlocs), read the
// same way inside.
QVector<QWidget*> ParLecture(const QVector<QWidget*>& controles, bool panneaux = true)
{
    struct Unite {
        QRect Zone;
        QVector<QWidget*> Membres;
    };
    QVector<Unite> unites;
    for (QWidget* w : controles) {
        const QVariant p = panneaux ? w->property("ZovPanneau") : QVariant();
        auto it = std::find_if(unites.begin(), unites.end(), [&](const Unite& u) {
            return p.isValid() && u.Membres.first()->property("ZovPanneau") == p;
        });
        if (it == unites.end())
            unites.append({w->geometry(), {w}});
        else {
            it->Zone = it->Zone.united(w->geometry());
            it->Membres << w;
        }
    }
    std::stable_sort(unites.begin(), unites.end(), [](const Unite& a, const Unite& b) { return a.Zone.top() < b.Zone.top(); });
    QVector<QVector<Unite>> rangees;
    for (const Unite& u : unites) {
        const auto ensemble = [&u](const Unite& v) {
            const int commun = std::min(u.Zone.bottom(), v.Zone.bottom()) - std::max(u.Zone.top(), v.Zone.top());
            return 2 * commun >= std::min(u.Zone.height(), v.Zone.height());
        };
        if (!rangees.isEmpty() && std::any_of(rangees.last().begin(), rangees.last().end(), ensemble))
            rangees.last() << u;
        else
            rangees.append({u});
    }
    QVector<QWidget*> ordre;
    for (QVector<Unite>& r : rangees) {
        std::stable_sort(r.begin(), r.end(), [](const Unite& a, const Unite& b) { return a.Zone.left() < b.Zone.left(); });
        for (const Unite& u : r)
            ordre += u.Membres.size() > 1 ? ParLecture(u.Membres, false) : u.Membres;
    }
    return ordre;
}

// The header's control that holds w (a field holds its editor), nullptr
// outside the header.
QWidget* TenantDansEnTete(QWidget* entete, QWidget* w)
{
    for (; w && w != entete; w = w->parentWidget())
        if (w->parentWidget() == entete)
            return w;
    return nullptr;
}

} // namespace

// Every form and screen of the registry, opened as the main window opens it
// (a form as a new record): each tab title shown has an Alt+letter of its
// own, that shows its page with the keyboard in it, and no two Alt+letters
// that reach a view meet; Tab walks a form's header as it reads, rows from
// the top, each left to right, every control of it joined.
TEST_F(ParcoursNavigation, ChaqueOngletSeJointParAltEtLEnTeteDUneFicheSeLitDansLOrdre)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    QStringList defauts, ecartees;
    int vues = 0, onglets = 0, entetes = 0;
    for (const QString& cle : TxRegistreVues::Cles()) {
        const bool estFiche = cle.endsWith(QStringLiteral(".FICHE"));
        const QString liste = estFiche ? cle.chopped(6) : cle;
        if (Navigation().Masquee(liste) || Dans(SansEcran, cle) || !Session().A(liste, dVoir))
            continue;
        FBoites.clear();
        const int avant = int(TxFenetreFiche::Toutes().size());
        TxVue* vue = nullptr;
        if (estFiche) {
            FShell->OuvrirFiche(cle, QString(), liste);
            QApplication::processEvents();
            const auto fenetres = TxFenetreFiche::Toutes();
            vue = fenetres.size() > avant ? fenetres.last()->Fiche() : dynamic_cast<TxVueFiche*>(FShell->VueActive());
        } else {
            vue = OuvrirVue(cle);
        }
        if (!vue || !FBoites.isEmpty()) {
            ecartees << cle + (FBoites.isEmpty() ? QString() : QStringLiteral(" (") + FBoites.join(u'/') + u')');
            Ranger(cle);
            continue;
        }
        ++vues;
        QWidget* fenetre = vue->window();
        QApplication::setActiveWindow(fenetre);
        QApplication::processEvents();
        // No two Alt+letters of the view meet.
        QHash<QChar, QString> tenants;
        for (const TxLettreAlt& l : LettresAlt(vue)) {
            if (tenants.contains(l.Lettre))
                defauts << cle + QStringLiteral(" : Alt+") + l.Lettre + QStringLiteral(" à ") + tenants.value(l.Lettre)
                               + QStringLiteral(" et à ") + l.Nom;
            tenants.insert(l.Lettre, l.Nom);
        }
        // Each shown title by its letter, from wherever the keyboard is.
        for (TZov_Sections* s : vue->findChildren<TZov_Sections*>()) {
            if (!s->isVisibleTo(fenetre) || s->HauteurBandeau() == 0)
                continue;
            for (int i = 0; i < s->NbRubriques(); ++i) {
                const TxRubrique r = s->GetRubrique(i);
                if (r.Masquee)
                    continue;
                ++onglets;
                const QString nom = cle + QStringLiteral(" : onglet « ") + r.Libelle + QStringLiteral(" »");
                if (r.Libelle.contains(u'&'))
                    defauts << nom + QStringLiteral(" montre une esperluette");
                const QChar l = s->Lettre(i);
                if (l.isNull()) {
                    defauts << nom + QStringLiteral(" sans lettre");
                    continue;
                }
                QWidget* depart = QApplication::focusWidget();
                if (!depart || !FocusDansVue(vue))
                    depart = vue;
                QTest::keyClick(depart, Qt::Key(Qt::Key_A + (l.unicode() - u'A')), Qt::AltModifier);
                QApplication::processEvents();
                if (s->IndexActif() != i)
                    defauts << nom + QStringLiteral(" : Alt+") + l + QStringLiteral(" ne le montre pas");
                else if (r.Page && PremierChamp(r.Page) && !r.Page->isAncestorOf(QApplication::focusWidget()))
                    defauts << nom + QStringLiteral(" : Alt+") + l + QStringLiteral(" laisse le clavier hors de la page, sur ")
                                   + (QApplication::focusWidget() ? NomDe(QApplication::focusWidget()) : QStringLiteral("rien"))
                                   + QStringLiteral(" et non ") + NomDe(PremierChamp(r.Page));
            }
            s->SetIndexActif(0);
        }
        // The header by Tab, from its first control.
        auto* fiche = qobject_cast<TxVueFiche*>(vue);
        QWidget* entete = fiche ? fiche->Entete() : nullptr;
        QVector<QWidget*> attendus;
        if (entete && entete->isVisibleTo(fenetre))
            for (QObject* o : entete->children())
                if (auto* w = qobject_cast<QWidget*>(o); w && w->isVisibleTo(fenetre) && w->isEnabled()
                                                         && ((w->focusPolicy() & Qt::TabFocus) || PremierChamp(w)))
                    attendus << w;
        if (attendus.size() > 1) {
            ++entetes;
            attendus = ParLecture(attendus);
            attendus.first()->setFocus(Qt::TabFocusReason);
            QVector<QWidget*> vus;
            for (int garde = 0; garde < 60; ++garde) {
                QWidget* t = TenantDansEnTete(entete, QApplication::focusWidget());
                if (!t || vus.contains(t))
                    break;
                vus << t;
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                QApplication::processEvents();
            }
            if (vus != attendus) {
                QStringList a, v;
                for (QWidget* w : std::as_const(attendus))
                    a << NomDe(w);
                for (QWidget* w : std::as_const(vus))
                    v << NomDe(w);
                defauts << cle + QStringLiteral(" : Tab lit l'en-tête ") + v.join(QStringLiteral(", ")) + QStringLiteral(" au lieu de ")
                               + a.join(QStringLiteral(", "));
            }
        }
        Ranger(cle);
    }
    std::printf("Vues essayées : %d, onglets joints par Alt : %d, en-têtes lus par Tab : %d ; écartées : %s\n", vues, onglets,
                entetes, qPrintable(ecartees.join(QStringLiteral(", "))));
    EXPECT_TRUE(defauts.isEmpty()) << qPrintable(defauts.join(u'\n'));
    EXPECT_TRUE(ecartees.isEmpty()) << "vues qu'aucun chemin n'ouvre : " << qPrintable(ecartees.join(QStringLiteral(", ")));
    EXPECT_GT(vues, 120);
    EXPECT_GT(onglets, 60);
    EXPECT_GT(entetes, 5);
}

// Every list of the tree that prints itself (« Imprimer », « La liste »,
// F3) finds the shipped template of its print type beside the program; a
// list without one lets F3 go and keeps « Imprimer » off its toolbar, unless
// the button prints its rows' documents.
TEST_F(ParcoursNavigation, ChaqueListeImprimableASonModeleLivre)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    const QDir usine(qEnvironmentVariable("ZOV_RACINE") + QStringLiteral("/editions"));
    ASSERT_TRUE(usine.exists());
    const auto livre = [&](const QString& type) {
        const QDir d(usine.filePath(type));
        for (const QString& f : d.entryList({QStringLiteral("*.modele")}, QDir::Files))
            if (report::FicheModele(d.filePath(f)).TypeEdition == type)
                return true;
        return false;
    };
    QStringList offertes, sansModele, f3;
    int listes = 0, cachees = 0;
    for (const QString& cle : ClesDesVues()) {
        TxVueFichier* liste = OuvrirListe(cle);
        if (!liste)
            continue;
        if (TZov_Bouton* imprimer = liste->Bouton(QStringLiteral("IMPRIMER"))) {
            ++listes;
            const QString type = liste->TypeEdition();
            if (liste->ImprimeLaListe()) {
                offertes << type;
                if (!livre(type))
                    sansModele << cle + QStringLiteral(" : ") + type;
                EXPECT_FALSE(imprimer->isHidden()) << qPrintable(cle);
            } else {
                cachees += imprimer->isHidden();
                int demandes = 0;
                const auto crochet = SurImprimer;
                SurImprimer = [&](const TxDemandeImpression&) { ++demandes; };
                int touche = Qt::Key_F3;
                if (liste->TraiterTouche(touche, Qt::NoModifier) || demandes > 0)
                    f3 << cle;
                SurImprimer = crochet;
            }
        }
        Ranger(cle);
    }
    std::printf("Listes : %d, imprimées : %s, sans « Imprimer » : %d\n", listes, qPrintable(offertes.join(u' ')), cachees);
    EXPECT_TRUE(sansModele.isEmpty()) << qPrintable(sansModele.join(u'/'));
    EXPECT_TRUE(f3.isEmpty()) << qPrintable(f3.join(u'/'));
    for (const char* type : {"CLIENTS", "FOURNISSEURS", "PARAM_COMMISSIONS"})
        EXPECT_TRUE(offertes.contains(QString::fromLatin1(type))) << type;
    EXPECT_GT(listes, 40);
    EXPECT_GT(cachees, 20);
}

// Every list of the registry, opened as a person reaches it: the menu of
// its current row (Shift+F10) offers first what its bar does for that row,
// each button under its own label, enabled as on the bar; a button that
// opens its own menu (« Transférer ») opens it from there.
TEST_F(ParcoursNavigation, LeMenuDUneLigneOffreCeQueLaBarreFaitPourElle)
{
    ASSERT_TRUE(Entrer(QStringLiteral("Administrateur"), SDossier.MotDePasseAdministrateur)) << qPrintable(FBoites.join(u'/'));
    QStringList defauts, sansLigne;
    int listes = 0, actions = 0, menus = 0;
    for (const QString& cle : ClesDesVues()) {
        TxVueFichier* liste = OuvrirListe(cle);
        if (!liste)
            continue;
        Attendre([&] { return !liste->Source()->LectureEnCours(); }, 10000);
        QApplication::processEvents();
        TxGrilleListe* grille = liste->Grille();
        if (grille->LigneCourante() < 0)
            grille->AllerA(0);
        if (grille->LigneCourante() < 0) {
            sansLigne << cle;
            Ranger(cle);
            continue;
        }
        ++listes;
        QApplication::setActiveWindow(grille->window());
        grille->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(grille, Qt::Key_F10, Qt::ShiftModifier);
        QApplication::processEvents();
        QMenu* menu = grille->MenuDeCellule(grille->LigneCourante(), 0);
        const QList<QAction*> entrees = menu->actions();
        const QVector<TZov_Bouton*> boutons = liste->BoutonsDeLigne();
        for (int i = 0; i < boutons.size(); ++i) {
            TZov_Bouton* b = boutons[i];
            QAction* a = i < entrees.size() ? entrees[i] : nullptr;
            const QString nom = cle + QStringLiteral(" : « ") + b->Libelle() + QStringLiteral(" »");
            if (!a || a->text() != b->Libelle()) {
                defauts << nom + QStringLiteral(" absent du menu de la ligne");
                continue;
            }
            ++actions;
            if (a->isEnabled() != b->isEnabled())
                defauts << nom + (b->isEnabled() ? QStringLiteral(" éteint dans le menu") : QStringLiteral(" allumé dans le menu"));
            if (!b->AvecMenu() || !b->isEnabled())
                continue;
            // Its own menu, opened from the row menu (or the box that says
            // why this row has none).
            int boites = 0;
            SurMontrerModal = [&](QDialog*) {
                ++boites;
                return int(mrCancel);
            };
            menu->close();
            a->trigger();
            QApplication::processEvents();
            QMenu* ouvert = nullptr;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* m = qobject_cast<QMenu*>(w); m && m != menu && m->isVisible())
                    ouvert = m;
            if (ouvert) {
                ++menus;
                ouvert->close();
            } else if (boites == 0) {
                defauts << nom + QStringLiteral(" : son menu ne s'ouvre pas depuis la ligne");
            }
            SetUpHook();
        }
        menu->close();
        if (entrees.size() > boutons.size() && !boutons.isEmpty() && !entrees[boutons.size()]->isSeparator())
            defauts << cle + QStringLiteral(" : pas de séparateur après les actions de la ligne");
        Ranger(cle);
    }
    std::printf("Listes à ligne : %d, actions de ligne dans leur menu : %d, dont %d à menu ; sans ligne : %s\n", listes, actions,
                menus, qPrintable(sansLigne.join(QStringLiteral(", "))));
    EXPECT_TRUE(defauts.isEmpty()) << qPrintable(defauts.join(u'\n'));
    EXPECT_GT(listes, 30);
    EXPECT_GE(menus, 2);
}

// The login window of the start, typed at: Tab runs from the identifier to
// the password, then to the button that opens the main window.
TEST_F(ParcoursNavigation, LeClavierMeneDeLIdentifiantALaFenetrePrincipale)
{
    FAuClavier = true;
    ASSERT_TRUE(Entrer(QStringLiteral("employe"), SDossier.MotDePasseEmploye)) << qPrintable(FBoites.join(u'/'));
    EXPECT_EQ(FFocus, (QStringList{QStringLiteral("mot de passe"), QStringLiteral("valider")}));
    EXPECT_EQ(Session().Utilisateur().Code.trimmed().toLower(), QStringLiteral("employe"));
    EXPECT_TRUE(FShell->isVisible());
    EXPECT_TRUE(FBoites.isEmpty()) << qPrintable(FBoites.join(u'/'));
}

// Each of these hooks, empty, makes its command say « Action … à brancher. »:
// the start fills them all.
TEST_F(ParcoursNavigation, AucuneActionNeResteABrancher)
{
    const std::pair<const char*, bool> crochets[] = {
        {"Imprimer", bool(SurImprimer)},
        {"Facture d'après un document reçu", bool(SurChoisirFactureRecue)},
        {"Règlement", bool(SurReglerEcheances)},
        {"Règlement fournisseur", bool(SurReglerEcheancesFournisseurs)},
        {"Facture électronique (liste)", bool(SurDeposerFacturesElectroniques)},
        {"Facture électronique (règlements)", bool(SurDeposerDesReglements)},
        {"Facture électronique (document)", bool(SurFactureElectroniqueDePiece)},
        {"Plateforme", bool(SurReglerPlateforme)},
        {"Commander aux fournisseurs", bool(SurCommanderFournisseurs)},
        {"Choisir un article", bool(SurChoisirArticle)},
        {"Choisir un ou plusieurs articles", bool(SurChoisirArticles)},
        {"Paiement de l'acompte", bool(SurSaisirPaiementAcompte)},
        {"Travail à prévoir", bool(SurSaisirTravailAPrevoir)},
    };
    for (const auto& [action, pose] : crochets)
        EXPECT_TRUE(pose) << action;
}

} // namespace
