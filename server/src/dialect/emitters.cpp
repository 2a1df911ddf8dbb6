#include "emitters.h"

#include "emit_postgres.h"
#include "emit_sqlite.h"

namespace korax::server::dialect {

std::unique_ptr<Emitter> emitterFor(Engine engine)
{
    switch (engine) {
    case Engine::Postgres:
        return std::make_unique<PostgresEmitter>();
    case Engine::Sqlite:
        break;
    }
    return std::make_unique<SqliteEmitter>();
}

} // namespace korax::server::dialect
