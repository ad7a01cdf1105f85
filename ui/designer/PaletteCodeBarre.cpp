/*
 * Shows the barcode settings of the first selected data zone and sends a changed setting to the
 * designer for the selection. EtatCodeBarre reads the designer into plain values, Refleter puts
 * them in the controls, and AppliquerReglageCodeBarre carries the controls' values back. A list
 * choice may have to wait: DecisionListe weighs the popup, the keyboard and the pending list.
 * FEnAttente holds the list whose choice is pending, and FReflet blocks events while the controls
 * are being filled. Refleter has to follow a change of designer, selection or lock.
 */
#include "ui/designer/PaletteCodeBarre.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "report/designer/ImagesCodesBarres.h"
#include "report/language/Valeur.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/FenetresEdition.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>

#include <cmath>

namespace zov {

namespace {

// A barcode counts as well as a field, so a zone that already shows one can still be adjusted.
bool EstDonnee(const report::TxZone* z) { return z && (z->Sorte == report::szChamp || z->Sorte == report::szCodeBarre); }

} // namespace

// Positions must match report::LibellesOrientations: the list shows these texts, but the chosen
// index is looked up there. Built on the first call, so a later change of language doesn't reach
// it.
const QStringList& LibellesSensBarres()
{
    static const QStringList l{Traduire("Normal"), Traduire("Gauche"), Traduire("Droite"), Traduire("Inversé")};
    return l;
}

// Keeps the order of the selection, as EtatCodeBarre takes the first entry as its reference.
report::TxRefsZones ZonesDeDonneesSelectionnees(const report::TxConcepteur* c)
{
    report::TxRefsZones r;
    if (!c || !c->Modele())
        return r;
    for (const report::TxRefZone& ref : c->Selection())
        if (EstDonnee(c->Zone(ref)))
            r.append(ref);
    return r;
}

TxEtatCodeBarre EtatCodeBarre(const report::TxConcepteur* c)
{
    TxEtatCodeBarre e;
    if (!c || !c->Modele())
        return e;
    const report::TxRefsZones zones = ZonesDeDonneesSelectionnees(c);
    e.Zones = int32_t(zones.size());
    if (c->Verrouille()) {
        e.Message = Traduire("Le paramétrage est verrouillé : ses codes-barres ne changent pas.");
        return e;
    }
    if (zones.isEmpty()) {
        e.Message = Traduire("Sélectionnez une zone de données (une rubrique) : le code-barres s'y applique.");
        return e;
    }
    e.Actif = true;
    e.Reference = zones.first();
    const report::TxZone* z = c->Zone(e.Reference);
    if (z->Sorte == report::szCodeBarre) {
        // Stays -1, no choice in the list, when the stored type isn't recognised. An empty type
        // maps to the first label instead.
        e.IndiceType = -1;
        QString type;
        if (z->TypeCodeBarre.isEmpty())
            type = report::LibellesCodesBarres().value(0);
        else if (!report::TypeCodeBarreDeLibelle(z->TypeCodeBarre, type))
            type.clear();
        if (!type.isEmpty())
            e.IndiceType = int32_t(report::LibellesCodesBarres().indexOf(type));
        // An orientation not found in the list shows as the first one.
        e.IndiceOrientation = 0;
        const QStringList& sens = report::LibellesOrientations();
        for (int i = 0; i < sens.size(); ++i)
            if (sens[i].compare(z->OrientationCodeBarre, Qt::CaseInsensitive) == 0) {
                e.IndiceOrientation = i;
                break;
            }
        e.TexteInclus = z->TexteInclus;
    }
    e.Message = Traduire("Code-barres : ") + NomChampZone(z);
    if (e.Zones > 1)
        e.Message +=
            Denombrer(e.Zones - 1, QStringLiteral(", et %d autre zone de données"), QStringLiteral(", et %d autres zones de données"));
    return e;
}

void AppliquerReglageCodeBarre(report::TxConcepteur* c, report::TxReglageCodeBarre reglage, int32_t indiceType,
                               int32_t indiceOrientation, bool texteInclus)
{
    if (!c || !c->Modele())
        return;
    const QStringList& types = report::LibellesCodesBarres();
    const bool typeConnu = indiceType >= 0 && indiceType < types.size();
    // An unknown type stops only a change of type; the other settings go on with an empty type
    // text.
    if (!typeConnu && reglage == report::rcType)
        return;
    const QString type = typeConnu ? types[indiceType] : QString();
    const QStringList& sens = report::LibellesOrientations();
    const QString orientation = indiceOrientation >= 0 && indiceOrientation < sens.size() ? sens[indiceOrientation] : QString();
    c->DefinirCodeBarre(c->Selection(), reglage, type, orientation, texteInclus);
}

// Makes one gesture apply once. A choice made while the popup is open waits, and the closing
// applies it; if the popup closes first, nothing is pending and the choice that follows applies at
// once. With the arrow keys each step waits, and Enter or leaving the list applies the last one.
TxDecisionListe DecisionListe(TxEvenementListe evenement, bool deroulee, bool parClavier, bool enAttente)
{
    switch (evenement) {
    case elChoix: return deroulee || parClavier ? dlAttendre : dlAppliquer;
    case elFermeture:
    case elEntree:
    case elSortie: return enAttente ? dlAppliquer : dlRien;
    case elEchap: return enAttente ? dlRevenir : dlRien;
    }
    return dlRien;
}

void TxListeDeroulante::showPopup()
{
    // Set before the popup opens, so a choice made inside it is already seen as one in an open
    // list.
    FDeroulee = true;
    if (OnOuverture)
        OnOuverture();
    QComboBox::showPopup();
}

void TxListeDeroulante::hidePopup()
{
    // hidePopup can be called with no popup open; the saved flag keeps OnFermeture to one call per
    // opening.
    const bool etait = FDeroulee;
    FDeroulee = false;
    QComboBox::hidePopup();
    if (etait && OnFermeture)
        OnFermeture();
}

// ---------------------------------------------------------------- the palette

TFPaletteCodeBarre::TFPaletteCodeBarre(QWidget* proprietaire) : QWidget(proprietaire, Qt::Tool)
{
    setObjectName(QStringLiteral("PaletteCodeBarre"));
    setWindowTitle(Traduire("Codes-barres"));
    // light whatever the theme, as the designer it serves
    HabillerFenetre(this, Hex(0xFFFFFF));
    // At least 1; 144 pixels per inch gives 1.5 and a window of 450 by 198.
    const double k = std::max(1.0, PixelsParPouce(this) / 96.0);
    const auto K = [k](int v) { return ArrondiPair(v * k); };
    setFixedSize(K(300), K(132));

    FReflet = true;
    FLibelleType = new QLabel(Traduire("&Type"), this);
    FLibelleType->setGeometry(K(10), K(12), K(90), K(20));
    FListeType = new TxListeDeroulante(this);
    FListeType->setObjectName(QStringLiteral("ListeType"));
    FListeType->setGeometry(K(100), K(8), K(190), K(26));
    FListeType->setMaxVisibleItems(12);
    FListeType->addItems(report::LibellesCodesBarres());
    FListeType->setToolTip(Traduire("Le type de code-barres ; Aucun rend la rubrique (au clavier : les flèches, puis Entrée)"));
    FLibelleType->setBuddy(FListeType);
    FLibelleOrientation = new QLabel(Traduire("&Orientation"), this);
    FLibelleOrientation->setGeometry(K(10), K(44), K(90), K(20));
    FListeOrientation = new TxListeDeroulante(this);
    FListeOrientation->setObjectName(QStringLiteral("ListeOrientation"));
    FListeOrientation->setGeometry(K(100), K(40), K(190), K(26));
    FListeOrientation->addItems(LibellesSensBarres());
    FListeOrientation->setToolTip(Traduire("Le sens des barres (au clavier : les flèches, puis Entrée)"));
    FLibelleOrientation->setBuddy(FListeOrientation);
    FCaseTexte = new QCheckBox(Traduire("&Inclure le texte"), this);
    FCaseTexte->setObjectName(QStringLiteral("CaseTexte"));
    FCaseTexte->setGeometry(K(100), K(72), K(190), K(20));
    FCaseTexte->setToolTip(Traduire("Le texte en clair sous les barres"));
    FLibelleEtat = new QLabel(this);
    FLibelleEtat->setObjectName(QStringLiteral("LibelleEtat"));
    FLibelleEtat->setGeometry(K(10), K(98), K(280), K(30));
    FLibelleEtat->setWordWrap(true);
    FLibelleEtat->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont f = FLibelleEtat->font();
    f.setPixelSize(K(11));
    FLibelleEtat->setFont(f);
    QPalette pe = FLibelleEtat->palette();
    pe.setColor(QPalette::WindowText, QColor(0x6A, 0x76, 0x85));
    FLibelleEtat->setPalette(pe);

    for (TxListeDeroulante* l : {FListeType, FListeOrientation}) {
        l->installEventFilter(this);
        // activated comes from the user's choices and not from setCurrentIndex, so Refleter
        // doesn't trigger it.
        QObject::connect(l, &QComboBox::activated, this, [this, l](int) { Evenement(l, elChoix); });
        // Opening the popup ends keyboard mode, so a choice made there needs no Enter.
        l->OnOuverture = [this] { FParClavier = false; };
        l->OnFermeture = [this, l] { Evenement(l, elFermeture); };
    }
    QObject::connect(FCaseTexte, &QCheckBox::clicked, this, [this] {
        if (!FReflet)
            Appliquer(report::rcTexte, true);
    });
    FReflet = false;
    Refleter();
}

void TFPaletteCodeBarre::Refleter()
{
    FEtat = EtatCodeBarre(FConcepteur);
    // Forgetting the pending choice and then refilling the controls is how Escape restores the old
    // setting.
    FEnAttente = nullptr;
    FParClavier = false;
    FReflet = true;
    // Clears FReflet on every way out, an exception included.
    struct Fin {
        bool& F;
        ~Fin() { F = false; }
    } fin{FReflet};
    FListeType->setEnabled(FEtat.Actif);
    FListeType->setCurrentIndex(FEtat.IndiceType);
    FListeOrientation->setCurrentIndex(FEtat.IndiceOrientation);
    FCaseTexte->setChecked(FEtat.TexteInclus);
    // Index 0 is the entry an empty type maps to; it disables orientation and text. An
    // unrecognised type, -1, leaves both available.
    const bool reglable = FEtat.Actif && FEtat.IndiceType != 0;
    FListeOrientation->setEnabled(reglable);
    FCaseTexte->setEnabled(reglable);
    FLibelleType->setEnabled(FListeType->isEnabled());
    FLibelleOrientation->setEnabled(FListeOrientation->isEnabled());
    FLibelleEtat->setText(FEtat.Message);
}

// The settings are read from the controls after OnAvantGeste, so that callback must not call
// Refleter, which would put the old values back.
void TFPaletteCodeBarre::Appliquer(report::TxReglageCodeBarre reglage, bool rendreClavier)
{
    if (OnAvantGeste)
        OnAvantGeste(this);
    const auto apres = [this, rendreClavier] {
        if (rendreClavier && OnApresGeste)
            OnApresGeste(this);
    };
    if (!FConcepteur || !FConcepteur->Modele()) {
        apres();
        return;
    }
    try {
        AppliquerReglageCodeBarre(FConcepteur, reglage, FListeType->currentIndex(), FListeOrientation->currentIndex(),
                                  FCaseTexte->isChecked());
    } catch (const report::ExReport& e) {
        if (OnMessage)
            OnMessage(this, e.Message());
    } catch (...) {
        apres();
        throw;
    }
    // Runs after a refusal too, so the controls show what the designer holds and not what was
    // asked.
    Refleter();
    apres();
}

void TFPaletteCodeBarre::Evenement(TxListeDeroulante* liste, TxEvenementListe evenement)
{
    if (FReflet)
        return;
    switch (DecisionListe(evenement, liste->Deroulee(), FParClavier, FEnAttente == liste)) {
    case dlRien: break;
    case dlAttendre: FEnAttente = liste; break;
    case dlAppliquer:
        // Cleared before Appliquer: if OnAvantGeste moves the focus, the resulting FocusOut finds
        // nothing pending and can't apply the choice twice.
        FEnAttente = nullptr;
        FParClavier = false;
        // On elSortie the focus has already gone elsewhere, so OnApresGeste is left out.
        Appliquer(liste == FListeOrientation ? report::rcOrientation : report::rcType, evenement != elSortie);
        break;
    case dlRevenir: Refleter(); break;
    }
}

void TFPaletteCodeBarre::closeEvent(QCloseEvent* e)
{
    // The window is only hidden, so its controls stay alive for the next showing.
    e->ignore();
    hide();
}

bool TFPaletteCodeBarre::eventFilter(QObject* objet, QEvent* e)
{
    auto* liste = objet == FListeType ? FListeType : objet == FListeOrientation ? FListeOrientation : nullptr;
    if (!liste)
        return QWidget::eventFilter(objet, e);
    if (e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        switch (k) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Shift:
        case Qt::Key_Control:
        // These keys choose nothing, so they don't turn keyboard mode on. A Tab out of the list
        // applies the pending choice through FocusOut.
        case Qt::Key_Alt: return false;
        case Qt::Key_Return:
        case Qt::Key_Enter: Evenement(liste, elEntree); return true;
        case Qt::Key_Escape: {
            // Read first, as elEchap may go through Refleter, which clears FEnAttente. Escape is
            // consumed only when it cancels a choice; otherwise the list gets it.
            const bool attend = FEnAttente == liste;
            Evenement(liste, elEchap);
            return attend;
        }
        // Set before the list sees the key, so the choice that key causes waits for Enter or for
        // the focus to leave.
        default: FParClavier = true; return false;
        }
    }
    // Opening a popup also takes the focus but doesn't count as leaving the list.
    if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason)
        Evenement(liste, elSortie);
    return QWidget::eventFilter(objet, e);
}

} // namespace zov
