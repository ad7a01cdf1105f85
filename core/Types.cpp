/*
 * Gives the shared records their few derived texts and values: initials, fiscal year, connection
 * string, readable names of a base and a dossier. The methods only read their own record's fields.
 * An empty server becomes localhost in both connection texts, and port 3050, Firebird's default,
 * is left out of them.
 */
#include "core/Types.h"
#include "core/Format.h"
#include "core/Langue.h"

#include <QDate>

namespace zov {

QString MajusculesAscii(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        if (c >= u'a' && c <= u'z')
            c = QChar(char16_t(c.unicode() - (u'a' - u'A')));
    return r;
}

namespace {

QChar MajusculeAscii(QChar c)
{
    if (c >= u'a' && c <= u'z')
        return QChar(c.unicode() - 'a' + 'A');
    return c;
}

} // namespace

// At most two letters, one for each part cut at a space, hyphen or dot: "ab-cd ef" gives "AB".
// Repeated separators add nothing, since an empty part is skipped. A name that yields no letter
// falls back on the first character of Code.
QString TxUtilisateur::Initiales() const
{
    QString r;
    QString part;
    auto prendre = [&] {
        if (!part.isEmpty() && r.size() < 2)
            r += MajusculeAscii(part[0]);
        part.clear();
    };
    for (QChar c : Nom) {
        if (c == u' ' || c == u'-' || c == u'.')
            prendre();
        else
            part += c;
    }
    // The last part has no separator after it to trigger its capture.
    prendre();
    if (r.isEmpty() && !Code.isEmpty())
        r = MajusculeAscii(Code[0]);
    return r;
}

int32_t TxSociete::Exercice() const
{
    // Without an end date, the workstation's current year stands in.
    if (ExerciceFin.Jours() > 0)
        return ExerciceFin.Annee();
    return QDate::currentDate().year();
}

QString TxParamsConnexion::ChaineBase() const
{
    QString serveur = Rogner(Serveur);
    if (serveur.isEmpty())
        serveur = QStringLiteral("localhost");
    if (Port <= 0 || Port == 3050)
        return QStringLiteral("%1:%2").arg(serveur, Chemin);
    // Port 3051 on "srv" gives "srv/3051:path".
    return QStringLiteral("%1/%2:%3").arg(serveur, QString::number(Port), Chemin);
}

QString TxParamsConnexion::TexteBase() const
{
    // Without an account the program's own engine opens this machine's file
    // (core/Connexion.cpp): no server is used.
    if (Rogner(Utilisateur).isEmpty())
        return Format(Traduire(QStringLiteral("%s, par le moteur embarqué du programme")), {Rogner(Chemin)});
    QString serveur = Rogner(Serveur);
    if (serveur.isEmpty())
        serveur = QStringLiteral("localhost");
    if (Port > 0 && Port != 3050)
        serveur += u'/' + QString::number(Port);
    return Format(Traduire(QStringLiteral("%s sur le serveur %s")), {Rogner(Chemin), serveur});
}

bool TxParamsConnexion::EstRenseigne() const { return !Rogner(Chemin).isEmpty(); }

QString TxDossier::Etiquette() const
{
    const QString code = Rogner(Code);
    const QString nom = Rogner(Nom);
    // A name that merely repeats the code, whatever the case, is not shown twice.
    if (!nom.isEmpty() && nom.compare(code, Qt::CaseInsensitive) != 0)
        return code + QStringLiteral("   ") + nom;
    return code;
}

bool CodeValide(const QString& code)
{
    const QString t = Rogner(code);
    // Only length and characters are tested: an empty text returns true.
    if (t.size() > 20)
        return false;
    for (QChar c : t) {
        const bool lettre = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
        const bool chiffre = c >= u'0' && c <= u'9';
        if (!lettre && !chiffre)
            return false;
    }
    return true;
}

} // namespace zov
