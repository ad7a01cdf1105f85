/*
 * Bounds how long a command-line program waits for a Firebird server and words what it tells the
 * user. Demarrer reads the option out of the arguments and hands the bound to Poser, which sets it
 * in the fb layer along with the waiting notice; Retirer takes both away. Texte later compares the
 * fb count of given-up calls with the count already told, kept in a process-wide atomic, to choose
 * between a timeout and a refused link.
 */
#include "core/AttenteServeur.h"
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/fb/Borne.h"

#include <algorithm>
#include <atomic>
#include <cstdio>

namespace zov {

namespace {

const QString Option = QStringLiteral("--attente-serveur=");
std::atomic<int> gSecondes{0};
// The calls given up that a sentence already told.
std::atomic<int> gAbandonsDits{0};

void Ecrire(const QString& ligne)
{
    std::fputs((ligne + u'\n').toUtf8().constData(), stderr);
    std::fflush(stderr);
}

QString Nomme(const QString& serveur)
{
    return serveur.isEmpty() ? Traduire(QStringLiteral("Le serveur Firebird"))
                             : Format(Traduire(QStringLiteral("Le serveur Firebird %s")), {serveur});
}

} // namespace

// Without the option the result is true and secondes keeps the caller's value, which is why
// Demarrer fills in the default beforehand. On a bad value arguments is left as it was.
bool TxAttenteServeur::LireOption(QStringList& arguments, int& secondes, QString& erreur)
{
    // Walking from the end makes the last occurrence win: a 10 followed by a 60 gives 60.
    for (qsizetype i = arguments.size() - 1; i >= 0; --i) {
        if (!arguments[i].startsWith(Option))
            continue;
        const QString valeur = arguments[i].mid(Option.size());
        bool ok = false;
        const int n = valeur.toInt(&ok);
        if (!ok || n < 0 || n > 86400) {
            erreur = Format(Traduire(QStringLiteral("Attente du serveur illisible : « %s » (un nombre de secondes de 0 à "
                                                    "86400, 0 pour ne pas borner).")),
                            {valeur});
            return false;
        }
        secondes = n;
        arguments.removeAt(i);
        // The earlier occurrences go too, their values unread, so that none is left for the
        // program's own argument parsing. Going downwards keeps the indexes still to visit valid
        // after removeAt.
        for (qsizetype j = i - 1; j >= 0; --j)
            if (arguments[j].startsWith(Option))
                arguments.removeAt(j);
        return true;
    }
    return true;
}

QString TxAttenteServeur::Usage() { return QStringLiteral("[--attente-serveur=SECONDES]"); }

int TxAttenteServeur::Demarrer(QStringList& arguments, const QString& programme, const QString& usage)
{
    // Checked before the option, so a bad value next to --help still prints the usage and returns
    // 0.
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        std::fputs((usage + u'\n').toUtf8().constData(), stdout);
        std::fflush(stdout);
        return 0;
    }
    int secondes = SecondesParDefaut;
    QString erreur;
    if (!LireOption(arguments, secondes, erreur)) {
        Ecrire(erreur);
        Ecrire(usage);
        return 2;
    }
    Poser(programme, secondes);
    return -1;
}

void TxAttenteServeur::Poser(const QString& programme, int secondes)
{
    gSecondes = std::max(0, secondes);
    fb::DefinirBorneServeurs(gSecondes.load() * 1000);
    // Calls given up before this point count as told, so the first Texte does not report them.
    gAbandonsDits = fb::AppelsAbandonnes();
    const int borne = gSecondes.load();
    fb::DefinirAvisAttente(SecondesAvis * 1000, [programme, borne](const QString& serveur) {
        const QString suite = borne > 0
            ? Format(Traduire(QStringLiteral("abandon après %d s sans réponse (--attente-serveur=SECONDES)")), {borne})
            : Traduire(QStringLiteral("sans limite (--attente-serveur=0)"));
        Ecrire(Format(Traduire(QStringLiteral("%s : en attente du serveur Firebird %s : pas de réponse depuis %d s ; %s…")),
                      {programme, serveur, SecondesAvis, suite}));
    });
}

void TxAttenteServeur::Retirer()
{
    gSecondes = 0;
    fb::DefinirBorneServeurs(0);
    fb::DefinirAvisAttente(0, {});
}

int TxAttenteServeur::Secondes() { return gSecondes.load(); }

QString TxAttenteServeur::Texte(const std::exception& e, const QString& serveur)
{
    if (!EstServeurPerdu(e))
        return TxConnexion::TraduireErreurOuMessage(e);
    // The raw text for the error log, as for any other failure.
    TxConnexion::JournaliserEchec(e);
    const int abandons = fb::AppelsAbandonnes();
    // exchange stores the new count and yields the old one: with 2 told and 3 now, this failure is
    // a timeout; a next lost server with the count still at 3 is worded as refused or dropped.
    const bool borne = abandons > gAbandonsDits.exchange(abandons);
    if (borne && gSecondes.load() > 0)
        return Format(Traduire(QStringLiteral("%s n'a pas répondu en %d s : abandon. Vérifiez qu'il tourne et que ce "
                                              "poste le joint, puis relancez ; --attente-serveur=SECONDES règle "
                                              "l'attente.")),
                      {Nomme(serveur), gSecondes.load()});
    // A call was given up although no bound is set here, so the delay named is the connection's
    // own, brought to seconds.
    if (borne)
        return Format(Traduire(QStringLiteral("%s n'a pas répondu en %d s : abandon. Vérifiez qu'il tourne et que ce "
                                              "poste le joint, puis relancez.")),
                      {Nomme(serveur), TxConnexion::BorneReponse() / 1000});
    return Format(Traduire(QStringLiteral("%s ne répond pas : la connexion est refusée ou coupée. Vérifiez qu'il tourne "
                                          "et que ce poste le joint, puis relancez.")),
                  {Nomme(serveur)});
}

QString TxAttenteServeur::ServeurDe(const TxParamsConnexion& params)
{
    if (Rogner(params.Utilisateur).isEmpty())
        return {};
    const QString hote = NormaliserServeur(params.Serveur);
    return params.Port > 0 ? hote + u'/' + QString::number(params.Port) : hote;
}

} // namespace zov
