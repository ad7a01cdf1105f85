/*
 * Finds out what became of saves whose answer was lost, and words the outcome for the user. A
 * lookup object runs its caller's callback at each server return announced by TxReconnexion, and
 * once more a second after a Relancer that is accepted; Chercher and Numero are the database
 * queries such a callback can use. The sentences are built from a TxObjet: ObjetAvecTiers leaves a
 * %1 mark in the noun, ObjetNumerote fills or strips it, then Participe and Issue make the grammar
 * agree. Apart from that, TxActe keeps a per-thread chain of the acts under way.
 */
#include "core/RechercheEnregistrement.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Reconnexion.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QTimer>

#include <exception>

namespace zov {

namespace {

// Innermost act of this thread, null outside any act. It points to an object it does not own, so
// the pointer EnCours gives is good only while that act lives.
thread_local const TxActe* Acte = nullptr;

} // namespace

// FAvant takes the enclosing act before the body replaces it, so acts nest. They must end in
// reverse order and on the thread that made them, as scoped locals do; otherwise the destructor
// would restore the wrong act.
TxActe::TxActe(const TxObjet& objet, TxVerbeEnregistrement verbe, const QString& table, const QString& colonneId,
               const QString& ligne)
    : Objet(objet), Verbe(verbe), Table(table), ColonneId(colonneId), Ligne(ligne), FAvant(Acte)
{
    Acte = this;
}

TxActe::~TxActe() { Acte = FAvant; }

const TxActe* TxActe::EnCours() { return Acte; }

// chercher must hold a callable: it is invoked without a test.
TxRechercheEnregistrement::TxRechercheEnregistrement(std::function<void()> chercher, QObject* proprietaire)
    : FChercher(std::move(chercher)), FProprietaire(proprietaire)
{
}

TxRechercheEnregistrement::~TxRechercheEnregistrement()
{
    // Both the subscription and the timer hold a raw this, so both must go before the object does.
    // The timer may already have died with its parent; the QPointer is then null and the delete
    // does nothing.
    Cesser();
    delete FMinuterie.data();
}

void TxRechercheEnregistrement::Suivre()
{
    // Tokens start at 1, so 0 means not subscribed. A second call changes nothing, which keeps one
    // return from asking twice.
    if (FJeton || !QCoreApplication::instance())
        return;
    FJeton = TxReconnexion::AbonnerRetour([this] {
        // Reset before the callback, which may itself call Relancer and must find the full count
        // of tries.
        FEssais = 0;
        FChercher();
    });
}

void TxRechercheEnregistrement::Cesser()
{
    // May be called repeatedly, even from inside the callback: the subscribers are told from a
    // copy of their list.
    if (FJeton)
        TxReconnexion::DesabonnerRetour(FJeton);
    FJeton = 0;
}

void TxRechercheEnregistrement::Relancer()
{
    QObject* parent = FProprietaire ? FProprietaire.data() : QCoreApplication::instance();
    // The order of the tests matters: a call made while a retry is pending stops before the
    // increment and costs no try. Calls 1 to 30 start the timer; the next one brings the count to
    // 31 and is refused until the count is reset.
    if (!parent || (FMinuterie && FMinuterie->isActive()) || ++FEssais > Essais)
        return;
    if (!FMinuterie) {
        // Made on first need, then reused. As a child of parent it is deleted with it, which also
        // ends a pending retry.
        FMinuterie = new QTimer(parent);
        FMinuterie->setSingleShot(true);
        FMinuterie->setInterval(1000);
        QObject::connect(FMinuterie.data(), &QTimer::timeout, parent, [this] { FChercher(); });
    }
    FMinuterie->start();
}

TxIssueEnregistrement TxRechercheEnregistrement::Chercher(const TxEnregistrementEnAttente& attente, QString& ligne)
{
    ligne.clear();
    // Opening the connection is inside the try too, so a server still away gives ieInconnue
    // instead of an exception.
    try {
        return ChercherEnregistrement(Connexion(), attente, ligne);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Recherche d'un enregistrement sans réponse"), MessageDe(e));
    }
    return TxIssueEnregistrement::ieInconnue;
}

QString TxRechercheEnregistrement::Numero(const TxEnregistrementEnAttente& attente, const QString& ligne)
{
    try {
        return NumeroEnregistrement(Connexion(), attente, ligne);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Numéro d'un enregistrement retrouvé"), MessageDe(e));
    }
    return {};
}

namespace {

// The participle of the verb agreeing with the object (« validées »,
// « rendue modifiable »).
QString Participe(TxVerbeEnregistrement verbe, const TxObjet& objet)
{
    QString p;
    switch (verbe) {
    case TxVerbeEnregistrement::veEnregistre: p = Traduire(QStringLiteral("enregistré")); break;
    case TxVerbeEnregistrement::veValide: p = Traduire(QStringLiteral("validé")); break;
    case TxVerbeEnregistrement::veSupprime: p = Traduire(QStringLiteral("supprimé")); break;
    case TxVerbeEnregistrement::veRenduModifiable: p = Traduire(QStringLiteral("rendu modifiable")); break;
    case TxVerbeEnregistrement::veAnnule: p = Traduire(QStringLiteral("annulé")); break;
    case TxVerbeEnregistrement::veCree: p = Traduire(QStringLiteral("créé")); break;
    }
    const QString accord = QString(objet.Feminin() ? QStringLiteral("e") : QString())
        + (objet.Determinant() == TxDeterminant::dLes ? QStringLiteral("s") : QString());
    const int fin = p.indexOf(u' ');
    return fin < 0 ? p + accord : p.left(fin) + accord + p.mid(fin);
}

// One sentence for the window and the session: o heads it, or follows
// « Connexion rétablie : ».
QString Issue(const TxObjet& objet, const QString& nom, bool abouti, TxVerbeEnregistrement verbe, const QString& suitePerdue)
{
    const bool pluriel = objet.Determinant() == TxDeterminant::dLes;
    const QString participe = Participe(verbe, objet);
    // Singular and plural are whole templates, so a translation can reorder the words. suitePerdue
    // is added only when the save did not land.
    if (abouti)
        return Format(Traduire(pluriel ? QStringLiteral("%s ont été %s avant la coupure du serveur")
                                       : QStringLiteral("%s a été %s avant la coupure du serveur")),
                      {nom, participe});
    return Format(Traduire(pluriel ? QStringLiteral("%s n'avaient pas été %s avant la coupure du serveur")
                                   : QStringLiteral("%s n'avait pas été %s avant la coupure du serveur")),
                  {nom, participe})
        + suitePerdue;
}

TxObjet OuEnregistrement(const TxObjet& objet)
{
    return objet.EstVide() ? TxObjet::L(Traduire(QStringLiteral("enregistrement"))) : objet;
}

} // namespace

QString TxRechercheEnregistrement::TexteIssue(const TxObjet& objet, bool abouti, const QString& numero, TxVerbeEnregistrement verbe)
{
    const TxObjet o = ObjetNumerote(OuEnregistrement(objet), numero);
    // What was typed went with its window.
    const QString perdu = verbe == TxVerbeEnregistrement::veEnregistre
        ? Traduire(QStringLiteral(" : ce qui était tapé est perdu, à refaire"))
        : Traduire(QStringLiteral(" : à refaire"));
    return Issue(o, o.EnTete(), abouti, verbe, perdu);
}

QString TxRechercheEnregistrement::TexteRetour(bool abouti, const TxObjet& objet, bool boite, TxVerbeEnregistrement verbe)
{
    // Without an object the sentence is a generic one and verbe plays no part.
    if (objet.EstVide()) {
        const QString t = abouti ? Traduire("Connexion rétablie : l'enregistrement a abouti")
                                 : Traduire("Connexion rétablie : l'enregistrement n'avait pas abouti ; ce qui est tapé est gardé, "
                                            "enregistrez de nouveau");
        return boite ? t + u'.' : t;
    }
    // A number the save did not get yet goes with its mark.
    const TxObjet o = ObjetNumerote(objet, QString());
    const QString garde = verbe == TxVerbeEnregistrement::veEnregistre
        ? Traduire(QStringLiteral(" ; ce qui est tapé est gardé, enregistrez de nouveau"))
        : Traduire(QStringLiteral(" ; à refaire"));
    const QString t = Traduire(QStringLiteral("Connexion rétablie : ")) + Issue(o, o.Texte(), abouti, verbe, garde);
    return boite ? t + u'.' : t;
}

TxObjet TxRechercheEnregistrement::Acte(TxVerbeEnregistrement verbe)
{
    switch (verbe) {
    case TxVerbeEnregistrement::veValide: return TxObjet::La(Traduire(QStringLiteral("validation")));
    case TxVerbeEnregistrement::veSupprime: return TxObjet::La(Traduire(QStringLiteral("suppression")));
    case TxVerbeEnregistrement::veRenduModifiable: return TxObjet::La(Traduire(QStringLiteral("réouverture")));
    // The elided article hides the gender, so the feminine is passed explicitly.
    case TxVerbeEnregistrement::veAnnule: return TxObjet::L(Traduire(QStringLiteral("annulation")), true);
    case TxVerbeEnregistrement::veCree: return TxObjet::La(Traduire(QStringLiteral("création")));
    case TxVerbeEnregistrement::veEnregistre: break;
    }
    return TxObjet::L(Traduire(QStringLiteral("enregistrement")));
}

namespace {

// The object with its noun changed by f, its article and gender kept.
TxObjet ChangerNom(const TxObjet& objet, const std::function<QString(const QString&)>& f)
{
    switch (objet.Determinant()) {
    case TxDeterminant::dLe: return TxObjet::Le(f(objet.Nom()));
    case TxDeterminant::dLa: return TxObjet::La(f(objet.Nom()));
    case TxDeterminant::dElide: return TxObjet::L(f(objet.Nom()), objet.Feminin());
    case TxDeterminant::dLes: return TxObjet::Les(f(objet.Nom()));
    case TxDeterminant::dFormes: return TxObjet::Formes(f(objet.Nom()), f(objet.ApresDe()), objet.Feminin());
    case TxDeterminant::dSans: break;
    }
    return TxObjet::Sans(f(objet.Nom()));
}

} // namespace

TxObjet ObjetAvecTiers(const TxObjet& objet, const QString& tiers, const QString& montant)
{
    QStringList qui;
    for (const QString& t : {tiers.trimmed(), montant.trimmed()})
        if (!t.isEmpty())
            qui << t;
    // A noun that already holds a mark is left alone, so there is never a second place for the
    // number.
    if (objet.EstVide() || qui.isEmpty() || objet.Nom().contains(QLatin1String("%1")))
        return objet;
    // %1 stays as literal text here, for ObjetNumerote. With a blank tiers and « 120,00 € », «
    // facture » becomes « facture %1 (120,00 €) ».
    const QString suite = QStringLiteral(" %1 (") + qui.join(QStringLiteral(", ")) + u')';
    return ChangerNom(objet, [&](const QString& nom) { return nom + suite; });
}

TxObjet ObjetNumerote(const TxObjet& objet, const QString& numero)
{
    // A number the noun holds already (a cancelled order named before) is
    // not said twice.
    if (!objet.Nom().contains(QLatin1String("%1")))
        return numero.isEmpty() || objet.Nom().contains(numero) ? objet : objet.Suivi(numero);
    return ChangerNom(objet, [&](const QString& nom) {
        QString n = nom;
        // Can be -1 although the noun holds the mark, because f also receives the form after « de
        // ».
        const int marque = n.indexOf(QLatin1String("%1"));
        if (!numero.isEmpty())
            return n.replace(QLatin1String("%1"), numero);
        // « (le premier : %1) » goes whole; « facture %1 (…) » loses its mark.
        const int debut = marque < 0 ? -1 : n.lastIndexOf(QLatin1String(" ("), marque);
        // The bracket must open before the mark and close after it. In « facture %1 (120,00 €) »
        // it opens after, so only the mark is removed, leaving « facture (120,00 €) ».
        const int fin = debut < 0 ? -1 : n.indexOf(u')', marque);
        if (fin >= 0)
            return n.left(debut) + n.mid(fin + 1);
        return n.remove(QLatin1String(" %1")).remove(QLatin1String("%1")).trimmed();
    });
}

} // namespace zov
