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

TxRechercheEnregistrement::TxRechercheEnregistrement(std::function<void()> chercher, QObject* proprietaire)
    : FChercher(std::move(chercher)), FProprietaire(proprietaire)
{
}

TxRechercheEnregistrement::~TxRechercheEnregistrement()
{
    Cesser();
    delete FMinuterie.data();
}

void TxRechercheEnregistrement::Suivre()
{
    if (FJeton || !QCoreApplication::instance())
        return;
    FJeton = TxReconnexion::AbonnerRetour([this] {
        FEssais = 0;
        FChercher();
    });
}

void TxRechercheEnregistrement::Cesser()
{
    if (FJeton)
        TxReconnexion::DesabonnerRetour(FJeton);
    FJeton = 0;
}

void TxRechercheEnregistrement::Relancer()
{
    QObject* parent = FProprietaire ? FProprietaire.data() : QCoreApplication::instance();
    if (!parent || (FMinuterie && FMinuterie->isActive()) || ++FEssais > Essais)
        return;
    if (!FMinuterie) {
        FMinuterie = new QTimer(parent);
        FMinuterie->setSingleShot(true);
        FMinuterie->setInterval(1000);
        QObject::connect(FMinuterie.data(), &QTimer::timeout, parent, [this] { FChercher(); });
    }
    FMinuterie->start();
}

TxIssueEnregistrement TxRechercheEnregistrement::Chercher(const TxEnregistrementEnAttente& attente, qint64& id)
{
    id = 0;
    try {
        return ChercherEnregistrement(Connexion(), attente, id);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Recherche d'un enregistrement sans réponse"), MessageDe(e));
    }
    return TxIssueEnregistrement::ieInconnue;
}

QString TxRechercheEnregistrement::Numero(const TxEnregistrementEnAttente& attente, qint64 id)
{
    try {
        return NumeroEnregistrement(Connexion(), attente, id);
    } catch (const std::exception& e) {
        JournaliserErreur(QStringLiteral("Numéro d'un enregistrement retrouvé"), MessageDe(e));
    }
    return {};
}

QString TxRechercheEnregistrement::TexteIssue(const TxObjet& objet, bool abouti, const QString& numero)
{
    const TxObjet o = ObjetNumerote(objet, numero);
    const bool pluriel = objet.Determinant() == TxDeterminant::dLes;
    const QString accord = QString(objet.Feminin() ? QStringLiteral("e") : QString()) + (pluriel ? QStringLiteral("s") : QString());
    if (abouti)
        return Format(Traduire(pluriel ? QStringLiteral("%s ont été enregistré%s avant la coupure du serveur")
                                       : QStringLiteral("%s a été enregistré%s avant la coupure du serveur")),
                      {o.EnTete(), accord});
    return Format(Traduire(pluriel ? QStringLiteral("%s n'avaient pas été enregistré%s avant la coupure du serveur : ce qui était "
                                                    "tapé est perdu, à refaire")
                                   : QStringLiteral("%s n'avait pas été enregistré%s avant la coupure du serveur : ce qui était "
                                                    "tapé est perdu, à refaire")),
                  {o.EnTete(), accord});
}

QString TxRechercheEnregistrement::TexteRetour(bool abouti, const TxObjet& objet, bool boite)
{
    QString t = !abouti ? Traduire("Connexion rétablie : l'enregistrement n'avait pas abouti ; ce qui est tapé est gardé, "
                                   "enregistrez de nouveau")
        : objet.EstVide() ? Traduire("Connexion rétablie : l'enregistrement a abouti")
                          : Format(Traduire("Connexion rétablie : l'enregistrement a abouti, %s"), {objet.Texte()});
    return boite ? t + u'.' : t;
}

TxObjet ObjetNumerote(const TxObjet& objet, const QString& numero)
{
    const QString nom = objet.Nom();
    if (!nom.contains(QLatin1String("%1")))
        return numero.isEmpty() ? objet : objet.Suivi(numero);
    QString n = nom;
    if (numero.isEmpty()) {
        const int debut = n.lastIndexOf(QLatin1String(" ("), n.indexOf(QLatin1String("%1")));
        n = debut >= 0 ? n.left(debut) : n.remove(QLatin1String("%1")).trimmed();
    } else {
        n.replace(QLatin1String("%1"), numero);
    }
    switch (objet.Determinant()) {
    case TxDeterminant::dLe: return TxObjet::Le(n);
    case TxDeterminant::dLa: return TxObjet::La(n);
    case TxDeterminant::dElide: return TxObjet::L(n, objet.Feminin());
    case TxDeterminant::dLes: return TxObjet::Les(n);
    default: return TxObjet::Sans(n);
    }
}

} // namespace zov
