// The gallery's checks of every record form a sheet shows, as the program
// would open it: in its own window, at the size the window gets, a form
// that fits the screen shows no scroll bar; untouched, a record never says
// « modifiée »; opened, the keyboard's focus is in one of its fields.
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Fiche.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_verification_fiches {

QString NomFiche(const TxVueFiche* f)
{
    return QString::fromLatin1(f->metaObject()->className()).section(QStringLiteral("::"), -1)
        + QStringLiteral(" « %1 »").arg(f->Bandeau()->Titre());
}

QStringList Barres(TxVueFiche* f, const QString& nom)
{
    QStringList r;
    const int ppp = PixelsParPouce(f);
    const QRect zone = ZoneDeTravail(f->mapToGlobal(f->rect().center()));
    const QSize besoin = f->TailleContenu();
    // A form larger than the screen scrolls on purpose.
    if (!zone.isEmpty()
        && (besoin.width() > zone.width() - Echelle(40, ppp) || besoin.height() > zone.height() - Echelle(60, ppp)))
        return r;
    const QSize avant = f->size();
    f->resize(TailleClientFiche(*f, ppp, zone));
    QCoreApplication::processEvents();
    for (QScrollArea* a : f->findChildren<QScrollArea*>()) {
        if (!a->isVisibleTo(f) || !a->widget())
            continue;
        if (a->verticalScrollBar()->isVisibleTo(a))
            r << QStringLiteral("%1 : barre de défilement verticale dans sa fenêtre (%2 pour %3)")
                     .arg(nom).arg(a->widget()->minimumHeight()).arg(a->viewport()->height());
        if (a->horizontalScrollBar()->isVisibleTo(a))
            r << QStringLiteral("%1 : barre de défilement horizontale dans sa fenêtre (%2 pour %3)")
                     .arg(nom).arg(a->widget()->minimumWidth()).arg(a->viewport()->width());
    }
    f->resize(avant);
    QCoreApplication::processEvents();
    return r;
}

QStringList VerifierFiches(QWidget* vue)
{
    QStringList r;
    for (TxVueFiche* f : vue->findChildren<TxVueFiche*>()) {
        if (!f->isVisibleTo(vue->window()))
            continue;
        const QString nom = NomFiche(f);
        if (f->Bandeau()->Modifiee() && !f->Saisie())
            r << nom + QStringLiteral(" : « modifiée » sans saisie");
        // Opened as the shell opens it: the typing goes to a field.
        if (!f->Consultation() && PremierChamp(f)) {
            QPointer<QWidget> avant = f->window()->focusWidget();
            f->PrendreFocus();
            QWidget* focus = f->window()->focusWidget();
            if (!FocusDansVue(f) || !focus || focus->inherits("zov::TZov_Bouton"))
                r << nom + QStringLiteral(" : aucun champ ne prend le focus à l'ouverture");
            if (focus)
                focus->clearFocus();
            if (avant)
                avant->setFocus();
        }
        r += Barres(f, nom);
    }
    return r;
}

const bool Inscrite = InscrireVerification(VerifierFiches);

} // namespace galerie_verification_fiches

} // namespace zov::test
