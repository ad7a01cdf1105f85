#include "data/payments/FormesFichiers.h"

#include "core/Versions.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDateTime>

namespace zov {

namespace {

const QString Debut = QStringLiteral("# Zov Rorade ");
const QString AvantSujet = QStringLiteral(" - ");
const QString FormeDate = QStringLiteral("dd/MM/yyyy");
const QString FormeHorodatage = QStringLiteral("dd/MM/yyyy HH:mm:ss");

} // namespace

QString DebutPremiereLigne() { return Debut; }

QString PremiereLigne(const QString& sujet) { return Debut + QString::fromLatin1(VersionProgramme) + AvantSujet + sujet; }

QString SujetPremiereLigne(const QString& ligne)
{
    if (!ligne.startsWith(Debut))
        return {};
    const qsizetype p = ligne.indexOf(AvantSujet, Debut.size());
    return p < 0 ? QString() : ligne.mid(p + AvantSujet.size());
}

QString LigneLegale()
{
    return QStringLiteral("# Code général des impôts, article 286, I, 3° bis : inaltérabilité, sécurisation, conservation et "
                          "archivage des règlements.");
}

QString LigneSociete(const TxSocieteFichier& societe)
{
    return QStringLiteral("# Société : %1, SIRET %2").arg(NettoyerFichier(societe.RaisonSociale), NettoyerFichier(societe.Siret));
}

QString DateFichier(DateHeure d) { return d.EstVide() ? QString() : d.VersDate().toString(FormeDate); }

QString HorodatageFichier(DateHeure d) { return d.EstVide() ? QString() : d.VersDateHeure().toString(FormeHorodatage); }

DateHeure LireDateFichier(const QString& texte)
{
    const QDate d = QDate::fromString(texte, FormeDate);
    return d.isValid() ? DateHeure::Depuis(d) : DateHeure();
}

DateHeure LireHorodatageFichier(const QString& texte)
{
    const QDateTime d = QDateTime::fromString(texte, FormeHorodatage);
    return d.isValid() ? DateHeure::Depuis(d) : DateHeure();
}

QString MontantFichier(Monnaie montant)
{
    const int64_t u = montant.Unites();
    const int64_t centimes = (u >= 0 ? u + 50 : u - 50) / 100;
    const int64_t a = centimes < 0 ? -centimes : centimes;
    return QStringLiteral("%1%2,%3")
        .arg(centimes < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QChar(u'0'));
}

Monnaie LireMontantFichier(const QString& texte)
{
    Monnaie m;
    Monnaie::Lire(QString(texte).replace(u',', u'.'), m);
    return m;
}

namespace {

QString EntreGuillemets(QString v)
{
    if (v.contains(u';') || v.contains(u'"')) {
        v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
        v = u'"' + v + u'"';
    }
    return v;
}

} // namespace

QString NettoyerFichier(const QString& valeur)
{
    QString v = valeur;
    v.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    v.replace(u'\r', u' ');
    v.replace(u'\n', u' ');
    qsizetype debut = 0;
    qsizetype fin = v.size();
    const auto blanc = [](QChar c) { return c.unicode() <= 0x20 || c.category() == QChar::Other_Control; };
    while (debut < fin && blanc(v.at(debut)))
        ++debut;
    while (fin > debut && blanc(v.at(fin - 1)))
        --fin;
    return EntreGuillemets(v.mid(debut, fin - debut));
}

QString TexteExactFichier(const QString& valeur)
{
    QString v;
    v.reserve(valeur.size());
    for (const QChar c : valeur) {
        if (c == u'\\')
            v += QStringLiteral("\\\\");
        else if (c == u'\r')
            v += QStringLiteral("\\r");
        else if (c == u'\n')
            v += QStringLiteral("\\n");
        else
            v += c;
    }
    return EntreGuillemets(v);
}

QString LireTexteExactFichier(const QString& champ)
{
    QString v;
    v.reserve(champ.size());
    for (qsizetype i = 0; i < champ.size(); ++i) {
        const QChar c = champ.at(i);
        if (c != u'\\' || i + 1 == champ.size()) {
            v += c;
            continue;
        }
        const QChar s = champ.at(++i);
        v += s == u'r' ? QChar(u'\r') : s == u'n' ? QChar(u'\n') : s;
    }
    return v;
}

QString PeriodeFichier(bool annee, DateHeure du)
{
    if (du.EstVide())
        return {};
    const QDate d = du.VersDate();
    if (annee)
        return QStringLiteral("année %1").arg(d.year());
    return QStringLiteral("%1 %2").arg(MoisEnFrancais(d.month())).arg(d.year());
}

QString EmpreinteFichier(const QByteArray& octets)
{
    return QString::fromLatin1(QCryptographicHash::hash(octets, QCryptographicHash::Sha256).toHex());
}

QString EmpreinteTexte(const QString& texte) { return EmpreinteFichier(texte.toUtf8()); }

QStringList LignesFichier(const QString& texte)
{
    QStringList r;
    for (QStringView vue : QStringView(texte).split(u'\n')) {
        if (vue.endsWith(u'\r'))
            vue.chop(1);
        r << vue.toString();
    }
    if (!r.isEmpty() && r.last().isEmpty())
        r.removeLast();
    return r;
}

QStringList ChampsFichier(const QString& ligne)
{
    QStringList r;
    QString champ;
    bool cite = false;
    for (qsizetype i = 0; i < ligne.size(); ++i) {
        const QChar c = ligne.at(i);
        if (cite) {
            if (c == u'"' && i + 1 < ligne.size() && ligne.at(i + 1) == u'"') {
                champ += c;
                ++i;
            } else if (c == u'"') {
                cite = false;
            } else {
                champ += c;
            }
        } else if (c == u'"' && champ.isEmpty()) {
            cite = true;
        } else if (c == u';') {
            r << champ;
            champ.clear();
        } else {
            champ += c;
        }
    }
    r << champ;
    return r;
}

} // namespace zov
