#pragma once
#pragma unknown_thing(1, 2)   extra
#pragma TOV warning "careful"
#pragma TOV error "stop"
#pragma TOV poison banned
int banned;
#pragma TOV system_header
