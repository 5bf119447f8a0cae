#pragma once
int once_body;
