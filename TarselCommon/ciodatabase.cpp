#include "ciodatabase.h"

#include <QFile>
#include <QSqlQuery>

CIODataBase::CIODataBase(QObject *parent) : QObject(parent) {}

CIODataBase::~CIODataBase() = default;

void CIODataBase::importFiles(CGlobalVar *) {}

bool CIODataBase::importDB(QFile &, CGlobalVar *)
{
    return false;
}

void CIODataBase::deleteAll(QSqlDatabase, QStringList &) {}

void CIODataBase::addAll(QSqlQuery &, QStringList &, int) {}

void CIODataBase::bindAll(QSqlQuery &, QStringList &, int) {}
