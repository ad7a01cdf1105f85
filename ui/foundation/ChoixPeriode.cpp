/*
 * Keeps a list of period kinds and two date fields in step with one held period, FPeriode. A pick
 * in the list or a validated date rebuilds FPeriode, then SignalerChangement saves it if asked and
 * calls OnChange. SetPeriode goes the other way, from the period to the fields, with FEnPose
 * raised so that the fields' own events are ignored. The date fields show for the cpLibre kind
 * alone, and Disposer must run after a change of kind because it decides their visibility and
 * place.
 */
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dialogues.h"

#include "core/Langue.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QPainter>

#include <algorithm>

namespace zov {

namespace {

constexpr int LargeurListe = 200;
constexpr int LargeurDate = 112;
constexpr int Ecart = 6;

// Writes into the fields without their events being taken for the user's.
class TxEnPose {
public:
    // The previous flag value is restored rather than false, so a guard opened inside another does
    // not end the outer one's protection early.
    explicit TxEnPose(bool& drapeau) : FDrapeau(drapeau), FAvant(drapeau) { FDrapeau = true; }
    ~TxEnPose() { FDrapeau = FAvant; }

private:
    bool& FDrapeau;
    bool FAvant;
};

} // namespace

TZov_ChoixPeriode::TZov_ChoixPeriode(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    FFond = Couleurs().Fond;
    FListe = new TZov_ListeDeroulante(this);
    FListe->SetCompact(true);
    FListe->SetAvecCode(false);
    FListe->SetAvecVide(false);
    FListe->setObjectName(QStringLiteral("ListePeriode"));
    RemplirListe();
    FListe->OnSelection = [this](QObject*) { ListeSelection(); };
    for (TZov_Date** d : {&FDu, &FAu}) {
        *d = new TZov_Date(this);
        (*d)->SetCompact(true);
        (*d)->hide();
        (*d)->OnValider = [this](QObject*) { DateValidee(); };
    }
    FDu->setObjectName(QStringLiteral("DatePeriodeDu"));
    FAu->setObjectName(QStringLiteral("DatePeriodeAu"));
    FAu->SetDebut(FDu);
    // Compact, without a title: named for their refusal.
    FDu->setAccessibleName(Traduire(QStringLiteral("Du")));
    FAu->setAccessibleName(Traduire(QStringLiteral("Au")));
    // Tab as they read: the dates on the left, then the list.
    QWidget::setTabOrder(FDu, FAu);
    QWidget::setTabOrder(FAu, FListe);
    resize(LargeurSouhaitee(), E(Mesures().HauteurChamp));
    // Comes last: SetPeriode reaches PoserDates and Disposer, which dereference the list and both
    // date fields.
    SetPeriode(TxPeriode::DouzeMois());
}

void TZov_ChoixPeriode::RemplirListe()
{
    TxEnPose pose(FEnPose);
    FListe->Vider();
    if (FAvecSixMois)
        FListe->Ajouter(QStringLiteral("6M"), Traduire(QStringLiteral("Les six derniers mois")));
    FListe->Ajouter(QStringLiteral("12M"), Traduire(QStringLiteral("Les douze derniers mois")));
    FListe->Ajouter(QStringLiteral("AN"), Traduire(QStringLiteral("Année en cours")));
    FListe->Ajouter(QStringLiteral("EXO"), Traduire(QStringLiteral("Exercice en cours")));
    FListe->Ajouter(QStringLiteral("TRI"), Traduire(QStringLiteral("Trimestre en cours")));
    FListe->Ajouter(QStringLiteral("MOIS"), Traduire(QStringLiteral("Mois en cours")));
    FListe->Ajouter(QStringLiteral("LIBRE"), Traduire(QStringLiteral("Du … au …")));
    // Vider dropped the selection with the entries, so the held period's code is chosen again.
    FListe->ChoisirCode(FPeriode.CodeTexte());
}

void TZov_ChoixPeriode::SetPeriode(const TxPeriode& periode)
{
    FPeriode = periode;
    PoserRefus({});
    {
        TxEnPose pose(FEnPose);
        FListe->ChoisirCode(FPeriode.CodeTexte());
    }
    PoserDates();
    Disposer();
}

void TZov_ChoixPeriode::PoserDates()
{
    TxEnPose pose(FEnPose);
    FDu->SetValeur(FPeriode.Du);
    FAu->SetValeur(FPeriode.Au);
}

void TZov_ChoixPeriode::SetAvecSixMois(bool v)
{
    if (v == FAvecSixMois)
        return;
    FAvecSixMois = v;
    RemplirListe();
}

void TZov_ChoixPeriode::SetFond(TColor c)
{
    FFond = c;
    update();
}

int TZov_ChoixPeriode::LargeurSouhaitee() const
{
    // At 96 dpi a fixed kind gives 200; free dates give 200 + 2 * (112 + 6) = 436.
    return E(LargeurListe) + (FPeriode.Code == cpLibre ? 2 * (E(LargeurDate) + E(Ecart)) : 0);
}

void TZov_ChoixPeriode::Disposer()
{
    const int h = E(Mesures().HauteurChamp);
    // Placed from the right edge leftwards. In a width of 436 at 96 dpi the list starts at 236,
    // FAu at 118 and FDu at 0.
    FListe->setGeometry(width() - E(LargeurListe), 0, E(LargeurListe), h);
    const bool libre = FPeriode.Code == cpLibre;
    FDu->setVisible(libre);
    FAu->setVisible(libre);
    if (libre) {
        FAu->setGeometry(FListe->x() - E(Ecart) - E(LargeurDate), 0, E(LargeurDate), h);
        FDu->setGeometry(FAu->x() - E(Ecart) - E(LargeurDate), 0, E(LargeurDate), h);
    }
}

void TZov_ChoixPeriode::ListeSelection()
{
    if (FEnPose)
        return;
    const TxCodePeriode code = TxPeriode::CodeDe(FListe->Valeur());
    // Free dates start from the bounds the fields still show.
    FPeriode = code == cpLibre ? TxPeriode::Par(cpLibre, FDu->Valeur(), FAu->Valeur()) : TxPeriode::Par(code);
    PoserRefus({});
    PoserDates();
    Disposer();
    SignalerChangement();
}

void TZov_ChoixPeriode::DateValidee()
{
    if (FEnPose || FPeriode.Code != cpLibre)
        return;
    AppliquerSaisie();
}

bool TZov_ChoixPeriode::AppliquerSaisie()
{
    if (FPeriode.Code != cpLibre) {
        PoserRefus({});
        return true;
    }
    // A date that does not read, or none, stops it: never the one the
    // field held.
    for (TZov_Date* d : {FDu, FAu}) {
        // Both tests are needed: an empty optional field may count as correct, yet a free period
        // needs its two bounds.
        if (d->SaisieCorrecte() && !d->ValeurSaisie().EstVide())
            continue;
        // A field that SaisieCorrecte has already refused keeps its own sentence; this one serves
        // a field left empty without an error.
        if (!d->EnErreur())
            d->RefuserDate(Traduire(QStringLiteral("Date attendue")));
        PoserRefus(d->Message() + u'.');
        // With a host line the sentence is already shown there by PoserRefus, so the keyboard just
        // moves to the field.
        if (OnRefus)
            d->Focaliser();
        else
            MontrerRefusChamp(d);
        return false;
    }
    PoserRefus({});
    const DateHeure du = FDu->ValeurSaisie().SansHeure();
    const DateHeure au = FAu->ValeurSaisie().SansHeure();
    const TxPeriode p = TxPeriode::Par(cpLibre, du, au);
    // Compared by day after TxPeriode::Par has built the period, so validating unchanged dates
    // neither saves nor notifies.
    if (p.Du.Jours() == FPeriode.Du.Jours() && p.Au.Jours() == FPeriode.Au.Jours())
        return true;
    FPeriode = p;
    SignalerChangement();
    return true;
}

void TZov_ChoixPeriode::PoserRefus(const QString& texte)
{
    if (texte == FTexteRefus)
        return;
    // Stored before the call, because the host reads TexteRefus from inside OnRefus.
    FTexteRefus = texte;
    if (OnRefus)
        OnRefus(this);
}

void TZov_ChoixPeriode::SignalerChangement()
{
    // A period that cannot be saved is still the one shown.
    if (Memoriser) {
        try {
            FPeriode.Memoriser();
        } catch (const std::exception&) {
        }
    }
    if (OnChange)
        OnChange(this);
}

void TZov_ChoixPeriode::MajTheme()
{
    update();
    FListe->MajTheme();
    FDu->MajTheme();
    FAu->MajTheme();
}

void TZov_ChoixPeriode::resizeEvent(QResizeEvent*) { Disposer(); }

void TZov_ChoixPeriode::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    RemplirRect(p, rect(), FFond);
}

} // namespace zov
