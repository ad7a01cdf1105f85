/*
 * Builds the texts a migration run shows and stores: lines collect in the summary and journal
 * lists of TxRapport, and xEcrireLignes turns either list into a file with a single write. Dire
 * feeds both lists, while Noter and Avertir reach the journal alone. Etape sets the step name that
 * later Avancer calls hand to Progression. The free functions after them format figures, normalise
 * old texts and find unused codes, and keep no state.
 */
#include "migration/Commun.h"

#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "migration/Source.h"
#include "platform/rtl/FichiersPartages.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>

namespace zov {

// The format is scanned once, so a percent sign inside an argument is copied as text and never
// read as a placeholder. A placeholder with no argument left vanishes, extra arguments are ignored
// and a lone % stays. "%d %% de %s" with 12 and X gives "12 % de X".
QString xFormat(const QString& format, std::initializer_list<QString> arguments)
{
    QString r;
    r.reserve(format.size() + 16);
    auto arg = arguments.begin();
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (c == u'%' && i + 1 < format.size()) {
            const QChar n = format[i + 1];
            if (n == u'%') {
                r += u'%';
                ++i;
                continue;
            }
            if (n == u's' || n == u'd') {
                if (arg != arguments.end())
                    r += *arg++;
                ++i;
                continue;
            }
        }
        r += c;
    }
    return r;
}

// Without the clamp, 4294967297 would be cut to 1 by the cast and take the singular.
QString xAccorder(int64_t nombre, const QString& singulier, const QString& pluriel, std::initializer_list<QString> arguments)
{
    // Bounded first: a count past 32 bits stays plural.
    return xFormat(TraduirePluriel(singulier, pluriel, int32_t(std::clamp<int64_t>(nombre, -2, 2))), arguments);
}

namespace {

uint32_t TicMonotone()
{
    static QElapsedTimer depart = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return uint32_t(depart.elapsed());
}

} // namespace

TxRapport::TxRapport() : Horloge(TicMonotone) {}

void TxRapport::Dire(const QString& s)
{
    FResume << s;
    FJournal << s;
}

void TxRapport::Noter(const QString& s) { FJournal << s; }

void TxRapport::Avertir(const QString& s)
{
    ++FNbAvertissements;
    FJournal << QStringLiteral("  A REGARDER  ") + s;
}

// Raises both counters: NbAvertissements already includes the absences, so the two must not be
// added up.
void TxRapport::SignalerAbsence(const QString& s)
{
    ++FNbAvertissements;
    ++FNbAbsences;
    FResume << QStringLiteral("  ") + s;
    FJournal << QStringLiteral("  A REGARDER  ") + s;
}

// Only records the point and throws nothing; stopping the run is left to the caller.
void TxRapport::Bloquer(const QString& s)
{
    ++FNbBloquants;
    Dire(QStringLiteral("  BLOQUANT  ") + s);
}

void TxRapport::Titre(const QString& s)
{
    Dire(QString());
    Dire(s);
}

void TxRapport::Etape(const QString& etape)
{
    FEtape = etape;
    FJournal << QTime::currentTime().toString(QStringLiteral("hh:mm:ss")) + QStringLiteral("  ") + etape;
    Avancer(QString(), true);
}

void TxRapport::Avancer(const QString& detail, bool forcer)
{
    if (!Progression)
        return;
    const uint32_t maintenant = Horloge();
    // Unsigned difference: the wrap of the counter is harmless.
    if (!forcer && uint32_t(maintenant - FDernierAppel) < 250)
        return;
    // Set before the callback, so an unforced Avancer made from inside Progression is already held
    // to the 250 ms.
    FDernierAppel = maintenant;
    Progression(FEtape, detail);
}

void xEcrireLignes(const QString& fichier, const QStringList& lignes, const QString& quoi)
{
    const QString dossier = QFileInfo(fichier).absolutePath();
    QString raison;
    if (!CreerDossierPartage(dossier, raison))
        throw EMigration(QStringLiteral("Le dossier %1 ne se crée pas.").arg(dossier));
    QByteArray octets("\xEF\xBB\xBF");
    for (const QString& l : lignes) {
        octets += l.toUtf8();
        octets += "\r\n";
    }
    if (!EcrireFichierPartage(fichier, octets, raison))
        throw EMigration(QStringLiteral("%1 %2 ne s'écrit pas : %3").arg(quoi, fichier, raison));
}

void TxRapport::Enregistrer(const QString& fichier) const { xEcrireLignes(fichier, FJournal, QStringLiteral("Le journal")); }

void TxRapport::EnregistrerResume(const QString& fichier) const { xEcrireLignes(fichier, FResume, QStringLiteral("Le résumé")); }

// The hash keeps no order, so FCles takes each key once, at its first use; adding 0 still
// registers the key.
void TxCompteursNommes::Ajouter(const QString& cle, int64_t n)
{
    auto it = FValeurs.find(cle);
    if (it == FValeurs.end()) {
        FValeurs.insert(cle, n);
        FCles << cle;
    } else
        *it += n;
}

QString xFormaterEntier(int64_t n)
{
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    uint64_t v = n < 0 ? 0 - uint64_t(n) : uint64_t(n);
    QString chiffres = QString::number(v);
    QString r;
    for (qsizetype i = 0; i < chiffres.size(); ++i) {
        if (i > 0 && (chiffres.size() - i) % 3 == 0)
            r += u' ';
        r += chiffres[i];
    }
    return n < 0 ? QStringLiteral("-") + r : r;
}

QString xFormaterMontant(Monnaie m)
{
    // The program's format groups with a no-break space; the reports use a plain blank.
    return FormaterDecimales(m, 2).replace(SeparateurMilliers, u' ');
}

Monnaie xArrondirCentime(double x)
{
    if (!std::isfinite(x))
        return Monnaie();
    // The 1e-7 makes up for binary fractions: 1.005 * 100 is held just under 100.5 and would floor
    // to 100 after the 0.5; with it the result is 1.01.
    const double a = std::floor(std::fabs(x) * 100 + 0.5 + 1e-7);
    const int64_t centimes = int64_t(a);
    return Monnaie::DepuisUnites((x < 0 ? -centimes : centimes) * (Monnaie::Echelle / 100));
}

// Accented letters are dropped, not converted: "Réf. 12-b" gives "RF12B".
QString xCleAlphanum(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (QChar c : s) {
        char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            u = char16_t(u - u'a' + u'A');
        if ((u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z'))
            r += QChar(u);
    }
    return r;
}

QString xTexteMultiligne(const QString& s)
{
    QString r;
    r.reserve(s.size() + 8);
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'\r') {
            r += QStringLiteral("\r\n");
            if (i + 1 < s.size() && s[i + 1] == u'\n')
                ++i;
        } else if (c == u'\n')
            r += QStringLiteral("\r\n");
        else
            r += c;
    }
    return Rogner(r);
}

QString xTronquer(const QString& s, int longueur, bool* coupe)
{
    const bool plusLong = s.size() > longueur;
    if (coupe)
        *coupe = plusLong;
    return plusLong ? s.left(std::max(longueur, 0)) : s;
}

// The set must hold upper-cased codes, and the caller adds the result to it. A free code comes
// back as it is, uncut; otherwise the stem is shortened to make room for the suffix: with 8
// characters, ABCDEFGH gives ABCDEF-2, then ABCDE-10 once the suffix grows.
QString xCodeLibre(const QSet<QString>& pris, const QString& code, int longueur)
{
    const auto libre = [&](const QString& c) { return !pris.contains(xMajuscules(c)); };
    if (libre(code))
        return code;
    for (int n = 2;; ++n) {
        const QString suffixe = QStringLiteral("-%1").arg(n);
        const QString c = xTronquer(code, longueur - int(suffixe.size())) + suffixe;
        if (libre(c))
            return c;
    }
}

} // namespace zov
