#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"

#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace zov::test {

namespace {

// Brand marks and a row of icons, painted directly.
class TxPlancheMarques : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        const int ppp = PixelsParPouce(this);
        QPainter p(this);
        PreparerPolice(p, Polices().Nom, 16, false, Couleurs().Texte, ppp);
        DessinerMarqueDans(p, QStringLiteral("Zov Rivura"), QRect(0, 0, width(), Echelle(40, ppp)));
        DessinerMarqueDans(p, QStringLiteral("Zov Atelier"), QRect(Echelle(260, ppp), 0, width(), Echelle(40, ppp)));
        int x = 0;
        const int pas = Echelle(24, ppp);
        for (int code : CodesIcones()) {
            if (x + pas > width())
                break;
            DessinerGlyphe(p, code, QRect(x, Echelle(48, ppp), pas, pas), Echelle(16, ppp), Couleurs().Texte);
            x += pas;
        }
    }
};

void Envoyer(QWidget* w, QEvent&& e) { QCoreApplication::sendEvent(w, &e); }

void Survoler(QWidget* w) { Envoyer(w, QEnterEvent(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2))); }

void Presser(QWidget* w)
{
    Envoyer(w, QMouseEvent(QEvent::MouseButtonPress, QPointF(2, 2), QPointF(2, 2), Qt::LeftButton, Qt::LeftButton,
                           Qt::NoModifier));
}

void Focaliser(QWidget* w) { Envoyer(w, QFocusEvent(QEvent::FocusIn, Qt::OtherFocusReason)); }

// Builds the sheet of the current theme and DPI.
QImage Planche()
{
    const int ppp = PixelsParPouce(nullptr);
    auto e = [ppp](int v) { return Echelle(v, ppp); };
    TxVue vue;
    vue.resize(e(1180), e(900));
    int y = e(12);
    // Buttons: one row per kind, one column per state.
    const TxGenreBouton genres[] = {TxGenreBouton::gbPrimaire, TxGenreBouton::gbSecondaire, TxGenreBouton::gbDiscret,
                                    TxGenreBouton::gbDanger,   TxGenreBouton::gbAlerte,     TxGenreBouton::gbTeinte};
    for (TxGenreBouton g : genres) {
        for (int etat = 0; etat < 7; ++etat) {
            auto* b = new TZov_Bouton(&vue);
            b->SetGenre(g);
            b->SetLibelle(QStringLiteral("Valider"));
            b->move(e(12) + etat * e(130), y);
            switch (etat) {
            case 1: Survoler(b); break;
            case 2: Presser(b); break;
            case 3: Focaliser(b); break;
            case 4: b->setEnabled(false); break;
            case 5: b->SetGlyphe(0xE74E); b->SetAvecMenu(true); break;
            case 6: b->SetDrapeauFrance(true); b->SetLibelle(QStringLiteral("Français")); break;
            default: break;
            }
        }
        y += e(42);
    }
    // Fields.
    const int yChamps = y;
    for (int etat = 0; etat < 8; ++etat) {
        auto* c = new TZov_Champ(&vue);
        c->Configurer(QStringLiteral("Nom du client"), QStringLiteral("Saisir un nom"), etat == 1 ? 0xE721 : 0, etat == 6);
        c->move(e(12) + (etat % 4) * e(280), yChamps + (etat / 4) * e(80));
        switch (etat) {
        case 0: c->SetMessage(QStringLiteral("Aide de saisie")); break;
        case 2: Focaliser(c->Edit()); c->SetTexte(QStringLiteral("Garage du Centre")); break;
        case 3: c->SetObligatoire(true); c->SaisieCorrecte(); break;
        case 4: c->SetTexte(QStringLiteral("Lecture seule")); c->SetLectureSeule(true); break;
        case 5: c->Signaler(QStringLiteral("Un avis")); c->setEnabled(false); break;
        case 6: c->SetTexte(QStringLiteral("secret")); break;
        case 7: c->SetCompact(true); c->resize(c->width(), e(28)); c->SetTexte(QStringLiteral("Compact")); break;
        default: break;
        }
    }
    y = yChamps + e(170);
    // Labels and rules.
    const TxRoleTexte roles[] = {TxRoleTexte::rtCorps, TxRoleTexte::rtFaible, TxRoleTexte::rtTitre,
                                 TxRoleTexte::rtGrandTitre, TxRoleTexte::rtSurtitre};
    int x = e(12);
    for (TxRoleTexte r : roles) {
        auto* l = new TZov_Etiquette(&vue);
        l->SetRole(r);
        l->SetTexte(QStringLiteral("Éléments"));
        l->setGeometry(x, y, e(200), e(30));
        x += e(210);
    }
    y += e(36);
    auto* filet = new TZov_Filet(&vue);
    filet->setGeometry(e(12), y, e(500), e(9));
    auto* vertical = new TZov_Filet(&vue);
    vertical->SetVertical(true);
    vertical->setGeometry(e(520), y - e(30), e(9), e(40));
    y += e(16);
    // Cards.
    for (int etat = 0; etat < 4; ++etat) {
        auto* carte = new TZov_Carte(&vue);
        carte->move(e(12) + etat * e(290), y);
        carte->SetAvecOmbre(etat != 1);
        if (etat >= 2)
            carte->SetTitre(QStringLiteral("Chiffre d'affaires"));
        if (etat == 3) {
            carte->SetSousTitre(QStringLiteral("Ce mois-ci"));
            carte->SetAttente(true);
        }
    }
    y += e(150);
    auto* marques = new TxPlancheMarques(&vue);
    marques->setGeometry(e(12), y, e(1150), e(80));
    y += e(90);
    // A themed menu, painted beside the controls.
    QMenu menu;
    menu.addAction(QStringLiteral("&Ouvrir\tCtrl+O"));
    QAction* coche = menu.addAction(QStringLiteral("Afficher la grille"));
    coche->setCheckable(true);
    coche->setChecked(true);
    menu.addSeparator();
    menu.addAction(QStringLiteral("Supprimer"))->setEnabled(false);
    menu.addMenu(QStringLiteral("Exporter"))->addAction(QStringLiteral("PDF"));
    AppliquerThemeMenu(&menu);
    menu.ensurePolished();
    menu.adjustSize();
    QImage image(vue.size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    vue.render(&image);
    QPainter p(&image);
    menu.render(&p, QPoint(e(12), y));
    return image;
}

} // namespace

QStringList EcrireGalerie(const QString& dossier)
{
    QDir().mkpath(dossier);
    const int theme = ThemeCourant();
    QStringList ecrits;
    for (int dpi : {96, 144}) {
        ForcerPixelsParPouce(dpi);
        for (int id = 0; id < 6; ++id) {
            ChoisirTheme(id);
            const QString chemin =
                QDir(dossier).filePath(QStringLiteral("galerie-%1-%2.png").arg(CleTheme(id).toLower()).arg(dpi));
            if (Planche().save(chemin, "PNG"))
                ecrits << chemin;
        }
    }
    ForcerPixelsParPouce(0);
    ChoisirTheme(theme);
    return ecrits;
}

} // namespace zov::test
