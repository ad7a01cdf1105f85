/*
 * Shows one notice at a time on a coloured strip and settles which one wins when several are
 * pending. Loss, return, outcome and account notices go through Poser, which resets the flags and
 * the links before showing the strip, so whatever a notice needs beyond that is set after it. The
 * wait text is kept apart and covers the others in Texte, so ending the wait uncovers what was
 * there. Two single-shot timers, made on first use, end the return notice and a retry. The owner
 * learns through OnVisibilite that the strip came or went.
 */
#include "ui/forms/BandeauConnexion.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QPainter>
#include <QTime>
#include <QTimer>

namespace zov {

namespace {
constexpr int Hauteur = 25;
}

TxBandeauConnexion::TxBandeauConnexion(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle itself, so Qt need not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(width(), HauteurStandard(PixelsParPouce(this)));
    hide();
}

int TxBandeauConnexion::HauteurStandard(int ppp) { return Echelle(Hauteur, ppp); }

// The width test is unscaled and only the height goes through Echelle. A text of 400 needs 440 +
// 64 = 504: a width of 504 keeps one line, 503 gives the taller strip, 2 * 25 - 4 = 46 before
// scaling.
int TxBandeauConnexion::HauteurPour(const QString& texte, int largeur, int ppp)
{
    // Its glyph and margins take 64 px; the bold sentence a tenth more.
    return LargeurLibelle(texte) * 11 / 10 + 64 <= largeur ? HauteurStandard(ppp) : Echelle(Hauteur * 2 - 4, ppp);
}

QString TxBandeauConnexion::TextePerte()
{
    return Traduire(QStringLiteral("Le serveur ne répond pas : ce qui est tapé est gardé"));
}

QString TxBandeauConnexion::TexteRetour() { return Traduire(QStringLiteral("Connexion rétablie : vous pouvez enregistrer")); }

QString TxBandeauConnexion::TexteRetourLecture()
{
    return Traduire(QStringLiteral("Connexion rétablie : les listes et les chiffres se relisent"));
}

void TxBandeauConnexion::MontrerPerte()
{
    // A return notice may still be counting down; its timeout calls Effacer, which would wipe the
    // loss.
    if (FMinuterie)
        FMinuterie->stop();
    // An earlier try still pending would otherwise overwrite this sentence with its own time.
    if (FMinuterieEssai)
        FMinuterieEssai->stop();
    if (!FLienReessayer) {
        FLienReessayer = new TZov_Lien(this);
        FLienReessayer->setObjectName(QStringLiteral("Reessayer"));
        FLienReessayer->SetTexte(Traduire(QStringLiteral("Réessayer")));
        FLienReessayer->OnClick = [this](QObject*) { Reessayer(); };
    }
    Poser(TextePerte(), true);
}

void TxBandeauConnexion::Reessayer()
{
    // Only MontrerPerte has Poser set FPerte, and it makes the link first, so past this test the
    // link exists.
    if (!FPerte)
        return;
    // The try is said at once; its answer comes back by the return of the
    // server, else the loss is said again with the time it was tried.
    const QString heure = QTime::currentTime().toString(QStringLiteral("HH:mm:ss"));
    // The text is changed directly, not through Poser, which would show the link and enable it
    // again.
    FTexte = Traduire(QStringLiteral("Le serveur ne répond pas : nouvel essai…"));
    FLienReessayer->setEnabled(false);
    FLienReessayer->hide();
    update();
    TxReconnexion::Relancer();
    if (!FMinuterieEssai) {
        FMinuterieEssai = new QTimer(this);
        FMinuterieEssai->setSingleShot(true);
    }
    // Each handler holds the time of its own try. Without this, a second try would leave the first
    // handler connected and both would run at the timeout.
    FMinuterieEssai->disconnect();
    connect(FMinuterieEssai, &QTimer::timeout, this, [this, heure] {
        // Another notice may have replaced the loss during the wait, and its text must stay.
        if (!FPerte)
            return;
        FTexte = TextePerte() + QStringLiteral(" (essai de ") + heure + QStringLiteral(" sans réponse)");
        FLienReessayer->setEnabled(true);
        FLienReessayer->show();
        update();
    });
    FMinuterieEssai->start(DureeEssai);
}

void TxBandeauConnexion::MontrerRetour(bool saisie)
{
    if (FMinuterieEssai)
        FMinuterieEssai->stop();
    if (FLienAction)
        FLienAction->hide();
    Poser(saisie ? TexteRetour() : TexteRetourLecture(), false);
    if (!FMinuterie) {
        FMinuterie = new QTimer(this);
        FMinuterie->setSingleShot(true);
        connect(FMinuterie, &QTimer::timeout, this, [this] { Effacer(); });
    }
    // Starting a running timer begins its delay again, so a second return gets the full
    // DureeRetour.
    FMinuterie->start(DureeRetour);
}

void TxBandeauConnexion::MontrerIssue(const QString& texte, bool alerte)
{
    MontrerIssue(texte, alerte, QString(), {});
}

void TxBandeauConnexion::MontrerIssue(const QString& texte, bool alerte, const QString& lien, std::function<void()> action)
{
    // Stops the countdown of an earlier return, which would clear this outcome too soon.
    if (FMinuterie)
        FMinuterie->stop();
    FAction = std::move(action);
    if (!lien.isEmpty() && !FLienAction) {
        FLienAction = new TZov_Lien(this);
        FLienAction->setObjectName(QStringLiteral("Action"));
        FLienAction->OnClick = [this](QObject*) {
            // Calls a copy, since the action may itself show or clear a notice and so replace
            // FAction while it runs. An empty function is skipped.
            if (const std::function<void()> a = FAction)
                a();
        };
    }
    if (FLienAction) {
        FLienAction->SetTexte(lien);
        FLienAction->setVisible(!lien.isEmpty());
    }
    Poser(texte, false);
    // Poser has just set FAlerte to false, so the caller's value has to come after it.
    FAlerte = alerte;
    update();
}

void TxBandeauConnexion::MontrerAttente(const QString& texte)
{
    // Repeating the same wait costs nothing; a hidden strip is still shown again.
    if (texte == FTexteAttente && !isHidden())
        return;
    FTexteAttente = texte;
    Apparaitre();
}

void TxBandeauConnexion::FinirAttente()
{
    if (FTexteAttente.isEmpty())
        return;
    FTexteAttente.clear();
    // FTexte was kept during the wait: if it holds a notice the strip stays up and shows it, else
    // it hides.
    if (FTexte.isEmpty())
        Disparaitre();
    update();
}

void TxBandeauConnexion::Effacer()
{
    if (FMinuterie)
        FMinuterie->stop();
    FTexte.clear();
    FPerte = false;
    if (FLienAction)
        FLienAction->hide();
    FAction = nullptr;
    // The wait still needs the strip. With FTexte now empty, FinirAttente will hide it.
    if (!FTexteAttente.isEmpty())
        return;
    // The account notice outlives the others and comes back here. FPerte is already false, so
    // MontrerCompteModifie does not return early.
    if (FCompteModifie) {
        MontrerCompteModifie();
        return;
    }
    Disparaitre();
}

// Common ground of the notices: the alert follows the loss, the retry link shows only with it, and
// the reconnect link is hidden until MontrerCompteModifie shows it again.
void TxBandeauConnexion::Poser(const QString& texte, bool perte)
{
    FTexte = texte;
    FPerte = perte;
    FAlerte = perte;
    if (FLienReessayer) {
        FLienReessayer->setEnabled(true);
        FLienReessayer->setVisible(perte);
    }
    if (FLienAction && perte)
        FLienAction->hide();
    if (FLienReconnecter)
        FLienReconnecter->hide();
    // Placed once the links are shown or hidden, because PlacerLien gives room only to the visible
    // ones.
    PlacerLien();
    Apparaitre();
}

// The window lays its panes out again when the band comes or goes.
void TxBandeauConnexion::Apparaitre()
{
    // Read before show(), so that OnVisibilite is called when the strip appears and not at each
    // change of text.
    const bool cache = isHidden();
    show();
    raise();
    update();
    if (cache && OnVisibilite)
        OnVisibilite();
}

void TxBandeauConnexion::Disparaitre()
{
    if (isHidden())
        return;
    hide();
    if (OnVisibilite)
        OnVisibilite();
}

void TxBandeauConnexion::PlacerLien()
{
    const int dpi = PixelsParPouce(this);
    const int h = std::min(height(), Echelle(18, dpi));
    int droite = width() - Echelle(20, dpi);
    // Links are laid from the right edge leftwards. Unscaled, in a width of 600, a visible link of
    // 80 starts at 500 and the next one ends at 484. A hidden link is placed too but takes no
    // room.
    for (TZov_Lien* l : {FLienReessayer, FLienAction, FLienReconnecter}) {
        if (!l)
            continue;
        l->AjusterLargeur();
        l->setGeometry(droite - l->width(), (height() - h) / 2, l->width(), h);
        // isVisibleTo counts a link not hidden itself even while the strip still is, as when Poser
        // calls this before Apparaitre.
        if (l->isVisibleTo(this))
            droite -= l->width() + Echelle(16, dpi);
    }
}

QString TxBandeauConnexion::TexteCompteModifie()
{
    // Exactly what is refused now: everything for an account switched off,
    // what a withdrawn right gave for one narrowed.
    if (CompteInactifNote())
        return Traduire(QStringLiteral("Votre compte n'est plus actif : tout enregistrement, impression, export ou envoi est "
                                       "refusé, reconnectez-vous"));
    return Traduire(QStringLiteral("Votre compte a été modifié : ce qu'il ne permet plus (enregistrer, imprimer, exporter, "
                                   "envoyer) est refusé, reconnectez-vous"));
}

void TxBandeauConnexion::MontrerCompteModifie()
{
    // Noted before the test on the loss, so that Effacer can bring the notice back later.
    FCompteModifie = true;
    // The loss of the server is said first; this comes back after it.
    if (FPerte)
        return;
    if (FMinuterie)
        FMinuterie->stop();
    if (!FLienReconnecter) {
        FLienReconnecter = new TZov_Lien(this);
        FLienReconnecter->setObjectName(QStringLiteral("Reconnecter"));
        FLienReconnecter->SetTexte(Traduire(QStringLiteral("Se reconnecter")));
        FLienReconnecter->OnClick = [this](QObject*) {
            if (OnReconnecter)
                OnReconnecter();
        };
    }
    Poser(TexteCompteModifie(), false);
    // Poser cleared the alert and hid this link, so both are set again after it, and the links are
    // placed a second time to count this one.
    FAlerte = true;
    FLienReconnecter->show();
    PlacerLien();
    update();
}

void TxBandeauConnexion::OublierCompteModifie()
{
    if (!FCompteModifie)
        return;
    // Cleared before Effacer, which would otherwise put the account notice straight back.
    FCompteModifie = false;
    if (FLienReconnecter)
        FLienReconnecter->hide();
    if (!FPerte)
        Effacer();
}


void TxBandeauConnexion::resizeEvent(QResizeEvent*) { PlacerLien(); }

void TxBandeauConnexion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const int dpi = PixelsParPouce(this);
    const TxCouleursTheme& c = Couleurs();
    const bool attente = !FTexteAttente.isEmpty();
    // The loss outranks the rest; an alert or a wait comes next, and what remains is shown as a
    // success.
    const TColor teinte = FPerte ? c.Danger : (FAlerte || attente ? c.Alerte : c.Succes);
    const TColor fond = Melanger(c.Surface, teinte, 0.22f);
    RemplirRect(p, rect(), fond);
    TracerLigne(p, 0, height() - 1, width(), height() - 1, c.Bordure);
    const int h = Echelle(16, dpi);
    DessinerGlyphe(p, FPerte || FAlerte || attente ? GlypheAttention : GlypheCoche,
                   QRect(Echelle(20, dpi), (height() - h) / 2, h, h), h, teinte);
    // Its sentence reads on its tinted band in every theme.
    PreparerPolice(p, Polices().Nom, Polices().Taille, true, LisibleSur(teinte, fond), dpi);
    int gauche = width();
    for (const TZov_Lien* l : {FLienReessayer, FLienAction, FLienReconnecter})
        if (l && l->isVisible())
            gauche = std::min(gauche, l->x());
    // The sentence stops 12 px, scaled, before the leftmost visible link: with a width of 600 and
    // a link at 500, the right margin is 112. Without a link it is 20.
    const int droite = gauche < width() ? width() - gauche + Echelle(12, dpi) : Echelle(20, dpi);
    // Taller than one line (a narrow dialog): the sentence on two.
    const int drapeaux = height() > HauteurStandard(dpi) ? int(ftCoupureMots) : ftLigneSeule | ftEllipse;
    EcrireTexte(p, Texte(), rect().adjusted(Echelle(44, dpi), 0, -droite, 0), Qt::AlignLeft | Qt::AlignVCenter | drapeaux);
}

} // namespace zov
