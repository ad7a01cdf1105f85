/*
 * Turns the argument list into run options, refuses what cannot start, then hands the run to
 * xReprendre and translates its outcome into an exit code. LireOptions fills the options switch by
 * switch, each looked up on its own, so their order on the line is free. LigneDeCommande then
 * checks the required values and the forbidden pair before the engine is called. Its text goes
 * through one local writer, which drops it when there is no device.
 */
#include "migration/LigneDeCommande.h"

#include "core/Connexion.h"
#include "core/Types.h"

#include <QDate>

#include <algorithm>

namespace zov {

namespace {

// The argument after the first one equal to the switch (any case); a switch
// given last has no value.
QString Valeur(const QStringList& arguments, const QString& cle)
{
    // The bound stops one short of the end, so i + 1 stays inside the list, an empty one included.
    // The next argument is returned as it stands, without a look at whether it is itself a switch.
    for (qsizetype i = 0; i + 1 < arguments.size(); ++i)
        if (arguments[i].compare(cle, Qt::CaseInsensitive) == 0)
            return arguments[i + 1];
    return {};
}

bool Drapeau(const QStringList& arguments, const QString& cle)
{
    return std::any_of(arguments.begin(), arguments.end(), [&](const QString& a) { return a.compare(cle, Qt::CaseInsensitive) == 0; });
}

bool LireDate(const QString& cle, const QString& texte, DateHeure& date, QString& erreur)
{
    // One-digit days and months read too: 5/3/2024 and 05/03/2024 give the same day.
    const QDate d = QDate::fromString(Rogner(texte), QStringLiteral("d/M/yyyy"));
    if (!d.isValid()) {
        erreur = xFormat(QStringLiteral("La date donnée à %s n'est pas une date jj/mm/aaaa : %s"), {cle, Rogner(texte)});
        return false;
    }
    date = DateHeure::Depuis(d);
    return true;
}

} // namespace

QString UsageMigration()
{
    return QStringLiteral("Usage : ZovRivuraMigration --gestion <dossier> [--financier <dossier>] --base <base.fdb> --travail <dossier> "
                          "[--ini <ZovRivura.ini>] [--appliquer] [--sans-stock EQ,DV] [--date jj/mm/aaaa] [--epurer jj/mm/aaaa|non]");
}

bool LireOptions(const QStringList& arguments, TxOptions& options, QString& erreur)
{
    // A fresh object first: nothing of an earlier call survives, and a date whose switch is absent
    // or blank keeps its default, which AppliquerOptions takes as "not given".
    options = TxOptions();
    options.Gestion = Valeur(arguments, QStringLiteral("--gestion"));
    options.Financier = Valeur(arguments, QStringLiteral("--financier"));
    options.Base = Valeur(arguments, QStringLiteral("--base"));
    options.Travail = Valeur(arguments, QStringLiteral("--travail"));
    options.Ini = Valeur(arguments, QStringLiteral("--ini"));
    if (Rogner(options.Ini).isEmpty())
        options.Ini = TxConnexion::CheminConfig();
    options.Appliquer = Drapeau(arguments, QStringLiteral("--appliquer"));
    options.Demonstration = Drapeau(arguments, QStringLiteral("--demonstration"));
    options.SansStock = Valeur(arguments, QStringLiteral("--sans-stock"));
    const QString date = Valeur(arguments, QStringLiteral("--date"));
    if (!Rogner(date).isEmpty() && !LireDate(QStringLiteral("--date"), date, options.DateReprise, erreur))
        return false;
    const QString epurer = Rogner(Valeur(arguments, QStringLiteral("--epurer")));
    // Three cases: "non" stores a negative day, which the engine reads as no cut-off at all; a
    // date is the cut-off itself; nothing leaves the default, and the engine works the cut-off out
    // from the takeover date.
    if (epurer.compare(QStringLiteral("non"), Qt::CaseInsensitive) == 0)
        options.EpurerJusquau = DateHeure(-1);
    else if (!epurer.isEmpty() && !LireDate(QStringLiteral("--epurer"), epurer, options.EpurerJusquau, erreur))
        return false;
    return true;
}

int LigneDeCommande(const QStringList& arguments, QIODevice* sortie, const TxDeroulement& deroulement)
{
    // A closed or full output never stops the run.
    const auto ecrire = [&](const QString& ligne) {
        if (sortie)
            sortie->write((ligne + u'\n').toUtf8());
    };
    TxOptions options;
    QString erreur;
    if (!LireOptions(arguments, options, erreur)) {
        ecrire(erreur);
        return 1;
    }
    if (Rogner(options.Gestion).isEmpty() || Rogner(options.Base).isEmpty() || Rogner(options.Travail).isEmpty()) {
        ecrire(UsageMigration());
        return 1;
    }
    if (options.Demonstration && options.Appliquer) {
        ecrire(MessageDemonstrationAppliquer());
        return 1;
    }

    TxRapport rapport;
    // Only a step announced without detail is echoed; the running row counts carry a detail and
    // stay off the output.
    rapport.Progression = [&](const QString& etape, const QString& detail) {
        if (detail.isEmpty())
            ecrire(QStringLiteral("  .. ") + etape);
    };
    QString fichier;
    bool reussi = false;
    try {
        // fichier is filled by the engine and comes back empty when the report could not be
        // written.
        reussi = xReprendre(options, rapport, fichier, deroulement);
    } catch (const std::exception& e) {
        ecrire(QString());
        ecrire(QStringLiteral("La reprise s'est arrêtée sur une erreur imprévue : ") + xSurUneLigne(MessageDe(e)));
        return 2;
    } catch (...) {
        ecrire(QString());
        ecrire(QStringLiteral("La reprise s'est arrêtée sur une erreur imprévue."));
        return 2;
    }
    ecrire(QString());
    for (const QString& l : rapport.Resume())
        ecrire(l);
    ecrire(QString());
    ecrire(QStringLiteral("Journal : ") + fichier);
    // A run that went to its end over an old base lacking a table it looks
    // for is no plain success: a script hears of it.
    if (!reussi)
        return 2;
    // The run succeeded here; a single missing table is enough to turn 0 into 3.
    return rapport.NbAbsences() > 0 ? 3 : 0;
}

} // namespace zov
