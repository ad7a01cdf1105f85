#include "ui/forms/BandeauConnexion.h"

#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Theme.h"

#include <QPainter>
#include <QTimer>

namespace zov {

namespace {
constexpr int Hauteur = 25;
}

TxBandeauConnexion::TxBandeauConnexion(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width(), HauteurStandard(PixelsParPouce(this)));
    hide();
}

int TxBandeauConnexion::HauteurStandard(int ppp) { return Echelle(Hauteur, ppp); }

QString TxBandeauConnexion::TextePerte()
{
    return Traduire(QStringLiteral("Le serveur ne répond pas : ce qui est tapé est gardé"));
}

QString TxBandeauConnexion::TexteRetour() { return Traduire(QStringLiteral("Connexion rétablie : vous pouvez enregistrer")); }

void TxBandeauConnexion::MontrerPerte()
{
    if (FMinuterie)
        FMinuterie->stop();
    Poser(TextePerte(), true);
}

void TxBandeauConnexion::MontrerRetour()
{
    Poser(TexteRetour(), false);
    if (!FMinuterie) {
        FMinuterie = new QTimer(this);
        FMinuterie->setSingleShot(true);
        connect(FMinuterie, &QTimer::timeout, this, [this] { Effacer(); });
    }
    FMinuterie->start(DureeRetour);
}

void TxBandeauConnexion::MontrerIssue(const QString& texte, bool alerte)
{
    if (FMinuterie)
        FMinuterie->stop();
    Poser(texte, false);
    FAlerte = alerte;
    update();
}

void TxBandeauConnexion::Effacer()
{
    if (FMinuterie)
        FMinuterie->stop();
    FTexte.clear();
    FPerte = false;
    if (!isHidden()) {
        hide();
        if (OnVisibilite)
            OnVisibilite();
    }
}

void TxBandeauConnexion::Poser(const QString& texte, bool perte)
{
    FTexte = texte;
    FPerte = perte;
    FAlerte = perte;
    const bool cache = isHidden();
    show();
    raise();
    update();
    if (cache && OnVisibilite)
        OnVisibilite();
}

void TxBandeauConnexion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int dpi = PixelsParPouce(this);
    const TxCouleursTheme& c = Couleurs();
    const TColor teinte = FPerte ? c.Danger : (FAlerte ? c.Alerte : c.Succes);
    RemplirRect(p, rect(), Melanger(c.Surface, teinte, 0.22f));
    TracerLigne(p, 0, height() - 1, width(), height() - 1, c.Bordure);
    const int h = Echelle(16, dpi);
    DessinerGlyphe(p, FPerte || FAlerte ? GlypheAttention : GlypheCoche,
                   QRect(Echelle(20, dpi), (height() - h) / 2, h, h), h, teinte);
    PreparerPolice(p, Polices().Nom, Polices().Taille, true, teinte, dpi);
    EcrireTexte(p, FTexte, rect().adjusted(Echelle(44, dpi), 0, -Echelle(20, dpi), 0),
                Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule | ftEllipse);
}

} // namespace zov
