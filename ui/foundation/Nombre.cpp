/*
 * Reads typed numbers and runs the numeric input box built on that reading. LireNombre turns text
 * into a double, and the field uses it while typing, on leaving, in SetTexte and in
 * SaisieCorrecte. FValeur and FVide hold the state, and Afficher derives the box text from them:
 * bare while FEnFrappe is set, fully formatted otherwise. The editor's events arrive through
 * eventFilter, which switches between the two forms on focus. FMaj makes EditChange ignore text
 * the field writes itself, so setters notify nobody.
 */
#include "ui/foundation/Nombre.h"
#include "core/Calcul.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "data/reference/FormatMonnaie.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>

#include <cmath>

namespace zov {

namespace {

QString SansBlancs(QString t)
{
    t = Rogner(t);
    t.remove(u' ');
    t.remove(QChar(0x00A0));
    t.remove(QChar(0x202F));
    return t;
}

QString SansGroupes(QString t)
{
    t.remove(QChar(SeparateurMilliers));
    return t;
}

} // namespace

bool LireNombre(const QString& texte, double& valeur)
{
    valeur = 0;
    QString t = SansBlancs(texte);
    if (t.isEmpty())
        return true;
    if (EstExpression(t))
        return Calculer(t, valeur);
    // Dots count as thousands only with a comma after them: "1.234,50" becomes "1234,50" and then
    // 1234.5, while "1.234" fails this pattern and reads as 1.234.
    static const QRegularExpression groupesPoints(QStringLiteral("^[+-]?[0-9]{1,3}(\\.[0-9]{3})+,[0-9]*$"));
    if (groupesPoints.match(t).hasMatch())
        t.remove(u'.');
    t.replace(u',', u'.');
    static const QRegularExpression forme(QStringLiteral("^[+-]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    if (!forme.match(t).hasMatch())
        return false;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return false;
    valeur = v == 0 ? 0.0 : v; // no negative zero
    return true;
}

QString FormaterAuPlusGroupe(double valeur, int decimales)
{
    QString t = FormaterDecimales(valeur, std::max(0, decimales));
    // Zeros are cut only behind a decimal separator: "12,500" gives "12,5" and "12,000" gives
    // "12", but "100" must keep its zeros.
    if (t.contains(QChar(SeparateurDecimal))) {
        while (t.endsWith(u'0'))
            t.chop(1);
        if (t.endsWith(QChar(SeparateurDecimal)))
            t.chop(1);
    }
    // A small negative value rounded to nothing, such as -0.0001 with 3 decimals, must not show a
    // sign.
    if (t == QStringLiteral("-0"))
        t = QStringLiteral("0");
    return t;
}

TZov_Nombre::TZov_Nombre(QWidget* parent) : TZov_ChampBase(parent)
{
    FEdit = new QLineEdit(this);
    FEdit->setFrame(false);
    FEdit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    FEdit->installEventFilter(this);
    connect(FEdit, &QLineEdit::textChanged, this, [this] { EditChange(); });
    setFocusProxy(FEdit);
    setFocusPolicy(Qt::StrongFocus);
    PlacerEditeur();
    Afficher();
}

void TZov_Nombre::SetValeur(double v)
{
    // After Vider the stored value is 0 too, so without the test of FVide a SetValeur(0) would
    // leave the box empty.
    if (!std::isfinite(v) || (v == FValeur && !FVide))
        return;
    FValeur = v;
    FVide = false;
    Afficher();
}

void TZov_Nombre::Vider()
{
    FValeur = 0;
    FVide = true;
    Afficher();
}

void TZov_Nombre::SetDecimales(int v)
{
    v = std::clamp(v, 0, 6);
    if (v == FDecimales)
        return;
    FDecimales = v;
    Afficher();
}

void TZov_Nombre::SetUnite(const QString& v)
{
    if (v == FUnite)
        return;
    FUnite = v;
    Afficher();
}

void TZov_Nombre::SetAvecGroupes(bool v)
{
    if (v == FAvecGroupes)
        return;
    FAvecGroupes = v;
    Afficher();
}

void TZov_Nombre::SetZeroVide(bool v)
{
    if (v == FZeroVide)
        return;
    FZeroVide = v;
    Afficher();
}

void TZov_Nombre::SetEstMontant(bool v)
{
    if (v == FEstMontant)
        return;
    FEstMontant = v;
    Afficher();
    update();
}

void TZov_Nombre::SetCouleurTexte(TColor v)
{
    if (v == FCouleurTexte)
        return;
    FCouleurTexte = v;
    PlacerEditeur();
    FEdit->update();
}

QString TZov_Nombre::Texte() const { return FEdit->text(); }

void TZov_Nombre::SetTexte(const QString& v)
{
    double x = 0;
    if (LireNombre(v, x))
        SetValeur(x);
}

QString TZov_Nombre::UniteAffichee() const
{
    if (!FUnite.isEmpty())
        return FUnite;
    return FEstMontant ? SymboleMonnaie() : QString();
}

int TZov_Nombre::DecimalesAffichees() const
{
    // Only a setting of 2 follows the dossier's currency; another number of decimals is kept even
    // for an amount.
    if (FEstMontant && FDecimales == 2)
        return std::clamp(int(MonnaieDossier().Decimales), 0, 6);
    return FDecimales;
}

QString TZov_Nombre::TexteMisEnForme() const
{
    if (FZeroVide && FValeur == 0)
        return {};
    QString t = FormaterDecimales(FValeur, DecimalesAffichees());
    if (!FAvecGroupes)
        t = SansGroupes(t);
    const QString unite = UniteAffichee();
    if (!unite.isEmpty())
        t += u' ' + unite;
    return t;
}

QString TZov_Nombre::TexteDeFrappe() const
{
    if (FZeroVide && FValeur == 0)
        return {};
    return SansGroupes(FormaterDecimales(FValeur, FDecimales));
}

void TZov_Nombre::Afficher()
{
    if (!FEdit)
        return;
    // setText emits textChanged; without the flag EditChange would read the rounded display back
    // into FValeur and report a change the user did not make.
    FMaj = true;
    FEdit->setText(FVide ? QString() : FEnFrappe ? TexteDeFrappe() : TexteMisEnForme());
    FMaj = false;
}

QString TZov_Nombre::TexteSaisi() const
{
    // Cutting the unit lets one reader serve both forms of the text: "12,00 kg" gives "12,00", and
    // a box left with the unit alone counts as empty.
    QString t = Rogner(FEdit->text());
    const QString unite = UniteAffichee();
    if (!unite.isEmpty() && t.endsWith(unite, Qt::CaseInsensitive))
        t = Rogner(t.left(t.size() - unite.size()));
    return t;
}

void TZov_Nombre::Focaliser()
{
    if (window()->isVisible() && FEdit->isEnabled() && FEdit->focusPolicy() != Qt::NoFocus)
        FEdit->setFocus(Qt::OtherFocusReason);
}

bool TZov_Nombre::EstVide() const { return TexteSaisi().isEmpty(); }

void TZov_Nombre::PlacerEditeur() { PlacerLigne(FEdit, FCouleurTexte); }

void TZov_Nombre::AppliquerLectureSeule()
{
    FEdit->setReadOnly(LectureSeule());
    FEdit->setFocusPolicy(LectureSeule() ? Qt::NoFocus : Qt::StrongFocus);
}

void TZov_Nombre::EditChange()
{
    if (FMaj)
        return;
    double v = 0;
    if (LireNombre(TexteSaisi(), v)) {
        FValeur = v;
        FVide = TexteSaisi().isEmpty();
    }
    NotifierChange();
}

void TZov_Nombre::EditEntree()
{
    SetAFocus(true);
    // The flag comes before Afficher, which picks the bare text by it, and selectAll comes last
    // because setText drops the selection.
    FEnFrappe = true;
    Afficher();
    FEdit->selectAll();
}

void TZov_Nombre::EditSortie()
{
    SetAFocus(false);
    FEnFrappe = false;
    double v = 0;
    if (LireNombre(TexteSaisi(), v)) {
        FValeur = v;
        FVide = TexteSaisi().isEmpty();
        Afficher();
    } else {
        // The unreadable text stays in the box for the user to correct, and FValeur keeps the last
        // value that read.
        Refuser(Traduire(QStringLiteral("Nombre attendu")));
    }
}

// The character filter: digits, the operations and parentheses; "=" first
// only; "," and "." become the decimal comma where one may stand.
bool TZov_Nombre::EditCaractere(QKeyEvent* e)
{
    const QString s = e->text();
    if (s.isEmpty() || s[0].unicode() < 32 || (e->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return false;
    const QChar c = s[0];
    if ((c >= u'0' && c <= u'9') || QStringLiteral("()*+-/").contains(c))
        return false;
    const QString texte = FEdit->text();
    if (c == u'=') {
        // The caret of a selection stands at its start.
        const int position = FEdit->hasSelectedText() ? FEdit->selectionStart() : FEdit->cursorPosition();
        return !(position == 0 && !texte.contains(u'='));
    }
    if (c == u',' || c == u'.') {
        // A plain number takes one separator, and none when FDecimales is 0; a calculation may
        // need one in each operand, as in "=1,5*2,5".
        const bool accepte = EstExpression(texte) || (FDecimales > 0 && !texte.contains(QChar(SeparateurDecimal)));
        if (accepte)
            FEdit->insert(QString(QChar(SeparateurDecimal)));
        return true;
    }
    return true;
}

bool TZov_Nombre::eventFilter(QObject* objet, QEvent* e)
{
    if (objet != FEdit)
        return TZov_ChampBase::eventFilter(objet, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // The line edit handles the focus change first, then the text is swapped; returning true
        // keeps the event from reaching it twice.
        FEdit->event(e);
        EditEntree();
        return true;
    case QEvent::FocusOut:
        FEdit->event(e);
        EditSortie();
        return true;
    case QEvent::KeyPress: {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            NotifierValider();
            PasserAuSuivant();
            return true;
        }
        return EditCaractere(k);
    }
    default: return false;
    }
}

bool TZov_Nombre::SaisieCorrecte()
{
    if (!TZov_ChampBase::SaisieCorrecte())
        return false;
    double v = 0;
    if (!LireNombre(TexteSaisi(), v)) {
        Refuser(Traduire(QStringLiteral("Nombre attendu")));
        return false;
    }
    // A minimum of 0 with a maximum of 100 refuses -1, whereas 0 and 0 accept it; 5 and 0 set a
    // lower bound alone.
    const bool bornes = !(FMinimum == 0 && FMaximum == 0);
    if (bornes && FMinimum > v) {
        Refuser(Format(Traduire(QStringLiteral("Au moins %s")), {FormaterAuPlusGroupe(FMinimum, 3)}));
        return false;
    }
    if (FMaximum > FMinimum && v > FMaximum) {
        Refuser(Format(Traduire(QStringLiteral("Au plus %s")), {FormaterAuPlusGroupe(FMaximum, 3)}));
        return false;
    }
    // Too large a value is lowered, not refused. The cut truncates, since rounding 9999999.99 to
    // no decimals would give 10000000, above the limit: 0 decimals give 9999999 and 1 gives
    // 9999999.9.
    if (v > ValeurMax) {
        double c = ValeurMax;
        if (FDecimales < 2) {
            const double f = std::pow(10.0, FDecimales);
            c = std::trunc(ValeurMax * f) / f;
        }
        SetValeur(c);
        if (OnChange)
            OnChange(this);
        Signaler(Format(Traduire(QStringLiteral("Ramené à %s")), {FormaterAuPlusGroupe(c, 2)}));
    }
    return true;
}

} // namespace zov
