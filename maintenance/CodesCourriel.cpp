#include "maintenance/CodesCourriel.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/JsonOrdonne.h"
#include "core/Langue.h"
#include "core/Protection.h"
#include "maintenance/EnvoiIncidents.h"
#include "maintenance/Incidents.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/Texte.h"

#include <QDate>
#include <QFile>
#include <QLocale>
#include <QStringList>

namespace zov {

namespace {

QString CheminPreuves() { return DossierIncidents() + QStringLiteral("preuves.txt"); }

QString Cle(const QString& adresse) { return QLocale().toLower(adresse.trimmed()); }

QStringList LirePreuves()
{
    QFile f(CheminPreuves());
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(Format(Traduire(QStringLiteral("Le fichier %s ne se lit pas : %s")), {f.fileName(), f.errorString()}));
    QStringList lignes = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n"));
    for (QString& l : lignes)
        if (l.endsWith(u'\r'))
            l.chop(1);
    if (!lignes.isEmpty() && lignes.back().isEmpty())
        lignes.removeLast();
    return lignes;
}

void EcrirePreuves(const QString& adresse, const QString& preuve, const QString& jusquAu, bool ajouter)
{
    const QString cle = Cle(adresse);
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    QStringList gardees;
    for (const QString& l : LirePreuves())
        if (!(l.startsWith(cle + u'\t')) && !l.trimmed().isEmpty())
            gardees << l;
    if (ajouter && !cle.isEmpty() && !preuve.isEmpty()) {
        const QString protegee = ProtegerTexte(preuve);
        if (protegee.isEmpty())
            throw Exception(Traduire(QStringLiteral("La preuve de l'adresse ne peut pas être protégée sur ce poste.")));
        gardees << cle + u'\t' + protegee + u'\t' + jusquAu;
    }
    QByteArray octets;
    for (const QString& l : gardees)
        octets += l.toUtf8() + "\r\n";
    QString raison;
    CreerDossierPartage(DossierIncidents(), raison);
    if (!EcrireFichierPartage(CheminPreuves(), octets, raison))
        throw Exception(Format(Traduire(QStringLiteral("Le fichier %s ne s'écrit pas : %s")), {CheminPreuves(), raison}));
}

} // namespace

bool CourrielValide(const QString& texte)
{
    const QString s = Rogner(texte);
    const qsizetype p = s.indexOf(u'@'); // 0-based: at least one character before it
    if (p < 1 || s.size() > 200)
        return false;
    if (s.indexOf(u'@', p + 1) >= 0)
        return false;
    if (s.contains(u' '))
        return false;
    if (s.indexOf(u'.', p + 2) < 0)
        return false;
    return !s.endsWith(u'.');
}

QString AdresseCode() { return AdresseDuSupport(ConfigIncidents().AdresseCode, QStringLiteral("/support/code/")); }

TxReponseCode DemanderCode(const QString& adresse)
{
    const QString langue = TxLangue::CodeLangue().isEmpty() ? QStringLiteral("fr") : TxLangue::CodeLangue();
    TxJsonOrdonne j;
    j.Objet()
        .Entier(QStringLiteral("format"), 1)
        .Texte(QStringLiteral("demande"), QStringLiteral("envoyer"))
        .Texte(QStringLiteral("produit"), ConfigIncidents().Produit)
        .Texte(QStringLiteral("langue"), langue)
        .Texte(QStringLiteral("courriel"), adresse.trimmed())
        .FinObjet();
    return PosterCode(j.Document());
}

TxReponseCode VerifierCode(const QString& adresse, const QString& code)
{
    TxJsonOrdonne j;
    j.Objet()
        .Entier(QStringLiteral("format"), 1)
        .Texte(QStringLiteral("demande"), QStringLiteral("verifier"))
        .Texte(QStringLiteral("courriel"), adresse.trimmed())
        .Texte(QStringLiteral("code"), code.trimmed())
        .FinObjet();
    return PosterCode(j.Document());
}

TxReponseCode PosterCode(const QByteArray& json)
{
    TxReponseCode r;
    try {
        const auto [statut, reponse] = PosterJson(AdresseCode(), json);
        return LireReponseCode(statut, reponse);
    } catch (const std::exception& e) {
        r.Detail = TxConnexion::TraduireErreurOuMessage(e);
    } catch (...) {
    }
    return r;
}

TxReponseCode LireReponseCode(int32_t statut, const QString& reponse)
{
    TxReponseCode r;
    r.Statut = statut;
    const QJsonObject o = ObjetDeReponse(reponse);
    r.Raison = TexteDuMembre(o, QStringLiteral("raison"));
    r.Preuve = TexteDuMembre(o, QStringLiteral("preuve"));
    r.JusquAu = TexteDuMembre(o, QStringLiteral("jusqu_au"));
    if (o.value(QStringLiteral("essais_restants")).isDouble())
        r.EssaisRestants = int32_t(o.value(QStringLiteral("essais_restants")).toDouble());
    r.Ok = statut == 200;
    if (!r.Ok)
        r.Detail = Format(QStringLiteral("HTTP %d"), {statut});
    return r;
}

QString MessageCode(const TxReponseCode& r)
{
    if (r.Raison == u"code_faux") {
        if (r.EssaisRestants <= 0)
            return Traduire(QStringLiteral("Code incorrect."));
        return Format(TraduirePluriel(QStringLiteral("Code incorrect : encore %d essai."),
                                      QStringLiteral("Code incorrect : encore %d essais."), r.EssaisRestants),
                      {r.EssaisRestants});
    }
    if (r.Raison == u"code_epuise")
        return Traduire(QStringLiteral(
            "Trop d'essais : ce code ne vaut plus. Effacez-le et cliquez sur Envoyer pour en recevoir un nouveau."));
    if (r.Raison == u"code_expire")
        return Traduire(QStringLiteral("Ce code a expiré : effacez-le et cliquez sur Envoyer pour en recevoir un nouveau."));
    if (r.Raison == u"codes_adresse")
        return Traduire(QStringLiteral("Trop de codes envoyés aujourd'hui à cette adresse : réessayez demain."));
    if (r.Raison == u"codes_ip")
        return Traduire(QStringLiteral("Trop de codes demandés aujourd'hui depuis cette connexion internet : réessayez demain."));
    if (r.Statut != 0)
        return Format(Traduire(QStringLiteral("Le site a refusé la demande (%s).")), {r.Detail});
    return Traduire(QStringLiteral("Pas de réponse du site : vérifiez la connexion internet, puis réessayez."));
}

QString PreuvePour(const QString& adresse)
{
    const QString cle = Cle(adresse);
    if (cle.isEmpty())
        return QString();
    const QString jour = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    for (const QString& l : LirePreuves()) {
        const QStringList champs = l.split(u'\t');
        if (champs.size() == 3 && champs[0] == cle && champs[2] >= jour)
            return DeprotegerTexte(champs[1]);
    }
    return QString();
}

void EnregistrerPreuve(const QString& adresse, const QString& preuve, const QString& jusquAu)
{
    EcrirePreuves(adresse, preuve, jusquAu, true);
}

void OublierPreuve(const QString& adresse) { EcrirePreuves(adresse, QString(), QString(), false); }

} // namespace zov
