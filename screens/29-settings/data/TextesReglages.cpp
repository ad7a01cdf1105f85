/*
 * Turns stored values into the lines and rows the settings forms show. The functions keep no state
 * and work from their arguments alone, so a form can call them again after any change. Most return
 * translated text with a fallback sentence when a value is missing; LignesTheme instead filters
 * the preference definitions and decides which rows can be edited.
 */
#include "screens/29-settings/data/TextesReglages.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QDate>

namespace zov {

void DecouperAdresse(const QString& texte, QString& ligne1, QString& ligne2)
{
    QString t = texte;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    const QStringList morceaux = t.split(u'\n');
    ligne1 = morceaux.isEmpty() ? QString() : Rogner(morceaux.first());
    QStringList suite;
    for (int i = 1; i < morceaux.size(); ++i) {
        const QString m = Rogner(morceaux[i]);
        if (!m.isEmpty())
            suite << m;
    }
    ligne2 = suite.join(u' ');
}

QString JoindreAdresse(const QString& ligne1, const QString& ligne2)
{
    return ligne2.isEmpty() ? ligne1 : ligne1 + QStringLiteral("\r\n") + ligne2;
}

QString TexteExercice(DateHeure debut, DateHeure fin)
{
    if (!debut.EstVide() && !fin.EstVide()) {
        const QDate d = debut.VersDate(), f = fin.VersDate();
        if (!(d < f))
            return Traduire("La fin d'exercice doit suivre son début.");
        // Both ends count, hence the + 1: 01/01/2025 to 31/12/2025 is 364 days apart and shows
        // 365. Equal dates were refused above.
        return Format(Traduire("Exercice du %s au %s  -  %d jours."),
                      {d.toString(QStringLiteral("dd/MM/yyyy")), f.toString(QStringLiteral("dd/MM/yyyy")),
                       int(d.daysTo(f) + 1)});
    }
    return Traduire("Les bornes de l'exercice servent aux états et aux séries de numérotation.");
}

QString ApercuFormeCapital(const TxRenseignements& r)
{
    const QString m = r.MentionFormeCapital();
    return Traduire("Mention « forme et capital » : ") + (m.isEmpty() ? Traduire("(rien, la forme manque)") : m);
}

QString ApercuRegistre(const TxRenseignements& r)
{
    const QString m = r.MentionRegistre();
    return Traduire("Mention « registre » : ") + (m.isEmpty() ? Traduire("(rien, le SIRET ou le registre manque)") : m);
}

// Without an interface the other two arguments are ignored. A blank company name drops the " - "
// separator as well.
QString TextePlateforme(bool estApi, const QString& enClair, const QString& entreprise)
{
    if (!estApi)
        return TexteDepotMain();
    const QString e = Rogner(entreprise);
    return Format(Traduire("%s%s. L'annuaire se lit par elle : les adresses de facturation électronique des clients viennent "
                           "d'elles-mêmes."),
                  {enClair, e.isEmpty() ? QString() : QStringLiteral(" - ") + e});
}

QString TexteDepotMain()
{
    return Traduire("Dépôt à la main : aucune plateforme reliée. Les factures se déposent sur son portail, et l'annuaire ne se "
                    "lit pas : les adresses de facturation électronique des clients se saisissent.");
}

// The server is tested first: without one, the sender makes no difference. serveurPropre changes
// just the words naming the server's origin; the address and sender come from effectif.
QString TexteEffectif(const TxReglagesMessagerie& effectif, bool serveurPropre)
{
    if (Rogner(effectif.Serveur).isEmpty())
        return Traduire("Aucun serveur, ni au dossier ni ici : rien ne peut partir.");
    const QString origine = serveurPropre ? Traduire("votre serveur") : Traduire("le serveur du dossier");
    if (!Rogner(effectif.Expediteur).isEmpty())
        return Format(Traduire("Vos envois partent de %s, par %s (%s)."), {effectif.De(), origine, effectif.Serveur});
    return Format(Traduire("Vos envois partiraient par %s (%s), mais aucune adresse d'expéditeur n'est connue."),
                  {origine, effectif.Serveur});
}

QVector<TxLignePreference> LignesTheme(const QVector<TxDefinitionPreference>& defs, const QHash<QString, QString>& valeurs,
                                      const QString& theme, bool peutDossier, int32_t idUtilisateur)
{
    QVector<TxLignePreference> lignes;
    for (const TxDefinitionPreference& d : defs) {
        if (d.Theme.compare(theme, Qt::CaseInsensitive) != 0)
            continue;
        TxLignePreference l;
        l.Def = d;
        // A preference with no stored value gets an empty string here, and its row is still
        // listed.
        l.Valeur = valeurs.value(d.Cle);
        // The scope picks the test: the dossier right does not unlock a user row, and an
        // identifier of 0 or less counts as nobody signed in.
        l.LectureSeule = d.Portee == ppDossier ? !peutDossier : idUtilisateur <= 0;
        lignes << l;
    }
    return lignes;
}

} // namespace zov
